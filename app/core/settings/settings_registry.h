#pragma once

#include "core/models/ai_toggles.h"
#include "core/models/dictation_mode.h"
#include "core/settings/setting.h"

namespace orvane::settings {

// Every preference the app stores, with its type and the value it has until the user changes it. Code
// that reads or writes a preference names it from here, never by a key of its own.

// The four switches of the language-model cleanup.
inline const Setting<bool> removeFillers{QStringLiteral("orvane_toggle_removeFillers"),
                                         kDefaultAiToggles.removeFillers};
inline const Setting<bool> fixGrammar{QStringLiteral("orvane_toggle_fixGrammar"),
                                      kDefaultAiToggles.fixGrammar};
inline const Setting<bool> restructure{QStringLiteral("orvane_toggle_restructure"),
                                       kDefaultAiToggles.restructure};
inline const Setting<bool> formatForContext{QStringLiteral("orvane_toggle_formatForContext"),
                                            kDefaultAiToggles.formatForContext};
// The user's own words for the language model.
inline const Setting<QString> customInstructions{QStringLiteral("orvane_customInstructions"), QString()};
// The recognition language code, passed to the service as it is.
inline const Setting<QString> language{QStringLiteral("orvane_language"), QStringLiteral("en")};
// Whether a rewritten dictation's word difference is held in the panel before the paste.
inline const Setting<bool> showChangesBeforePasting{QStringLiteral("orvane_show_changes_before_pasting"),
                                                    true};

// The recognition engine the user chose ("offline", "cloud", "server"); empty until they choose, when the
// build's configuration decides. The speech server's address and model; its key and the cloud key are
// kept in the secret store, never here.
inline const Setting<QString> recognitionEngine{QStringLiteral("orvane_recognition_engine"), QString()};
inline const Setting<QString> speechServerUrl{QStringLiteral("orvane_speech_server_url"), QString()};
inline const Setting<QString> speechServerModel{QStringLiteral("orvane_speech_server_model"),
                                                QStringLiteral("whisper-1")};
// The language-model gateway the user set up (API root and model; empty: the defaults). Its key is kept
// in the secret store.
inline const Setting<QString> llmGatewayUrl{QStringLiteral("orvane_llm_gateway_url"), QString()};
inline const Setting<QString> llmModel{QStringLiteral("orvane_llm_model"), QString()};

// Whether the first-start flow has been finished; older versions stored it under the legacy key.
inline const Setting<bool> onboardingComplete{QStringLiteral("orvane_onboarding_complete"), false};
inline const QString legacyOnboardingCompleteKey = QStringLiteral("brisaline_onboarding_complete");

// A mode's hotkey, as the JSON text of its key combination. The defaults are Super+Shift+V (raw),
// Super+Shift+A (AI Enhanced) and Super+Shift+N (quick note), by their USB HID usages.
inline Setting<QString> hotkeyCombo(DictationMode mode)
{
    const auto combo = [](int usage) {
        return QStringLiteral(R"({"usbHidUsage":%1,"alt":false,"shift":true,"control":false,"meta":true})")
            .arg(usage);
    };
    const QString key = QStringLiteral("hotkey_combo_") + name(mode);
    switch (mode) {
    case DictationMode::raw: return {key, combo(0x70019)};
    case DictationMode::aiEnhanced: return {key, combo(0x70004)};
    case DictationMode::quickNote: return {key, combo(0x70011)};
    }
    Q_UNREACHABLE();
    return {};
}

// The stores' lists.
inline const StoredListSetting snippets{QStringLiteral("orvane_snippets"),
                                        QStringLiteral("brisaline_snippets")};
inline const StoredListSetting dictionary{QStringLiteral("orvane_dictionary"),
                                          QStringLiteral("brisaline_dictionary")};
inline const StoredListSetting presets{QStringLiteral("orvane_presets"), QStringLiteral("brisaline_presets")};
inline const StoredListSetting history{QStringLiteral("orvane_history"), QStringLiteral("brisaline_history")};
inline const StoredListSetting notes{QStringLiteral("orvane_notes"), QStringLiteral("brisaline_notes")};

// Window classes (WM_CLASS) the user wants pasted into as terminals, beside the ones recognised on their
// own; new in this version, so there is no older key.
inline const StoredListSetting terminalClasses{QStringLiteral("orvane_terminal_classes"), QString()};

} // namespace orvane::settings
