/*
 * Applies each settings change to the state first and then passes it to a sink, so the page shows
 * the new value even when storing it fails. Writes to the store go through guardedWrite, which
 * turns an exception into a log entry and a signal and rolls nothing back. The microphone list is
 * loaded by a coroutine that starts in the constructor and may outlive the notifier, so it checks
 * for that after its wait.
 */
#include "features/settings/state/settings_notifier.h"

#include "core/errors/caught_error.h"
#include "core/utils/detach.h"
#include "ui/l10n/app_localizations.h"

#include <QPointer>

#include <algorithm>

namespace orvane {

SettingsNotifier::SettingsNotifier(SettingsState initial, Dependencies dependencies)
    : StateNotifier<SettingsState>(std::move(initial))
    , deps_(std::move(dependencies))
    , instructionsSave_(deps_.instructionsSaveDelay)
{
    // This comes once the members are initialised, because the coroutine uses the state and deps_
    // before its first wait.
    detach(_loadMics(), deps_.logger, QStringLiteral("list the microphones"));
}

void SettingsNotifier::setLanguage(const QString &code)
{
    setState(state().copyWith({.language = code}));
    guardedWrite(QStringLiteral("the language"), [this, code] { deps_.sinks.onLanguageChanged(code); });
}

void SettingsNotifier::updateToggle(const AiToggles::Changes &changes)
{
    // Merging into the current switches gives the sink a complete set, even if a single one
    // changed.
    changeToggles(state().aiToggles.copyWith(changes));
}

void SettingsNotifier::changeToggles(const AiToggles &toggles)
{
    setState(state().copyWith({.aiToggles = toggles}));
    guardedWrite(QStringLiteral("the AI switches"),
                 [this, toggles] { deps_.sinks.onTogglesChanged(toggles); });
}

void SettingsNotifier::setCustomInstructions(const QString &text)
{
    setState(state().copyWith({.customInstructions = text}));
    deps_.sinks.onInstructionsChanged(text);
    // With the default delay, keys at 0, 300 and 600 ms lead to one write at about 1300 ms,
    // holding the last text. The outer lambda copies `text` because the caller's string may be
    // gone by then; the inner one can refer to that copy, as guardedWrite runs it before
    // returning.
    instructionsSave_.schedule([this, text] {
        guardedWrite(QStringLiteral("the custom instructions"),
                     [this, &text] { deps_.sinks.saveInstructions(text); });
    });
}

void SettingsNotifier::flushPendingSave()
{
    instructionsSave_.flush();
}

void SettingsNotifier::setMic(const QString &id)
{
    setState(state().copyWith({.selectedMicId = id}));
    const auto &mics = state().availableMics;
    const auto found = std::ranges::find(mics, id, &MicDevice::id);
    // An id that is not in the list is still selected and passed on, but with no label.
    deps_.sinks.onMicChanged(id, found == mics.end() ? std::nullopt : std::optional(found->label));
}

QCoro::Task<> SettingsNotifier::refreshMics()
{
    co_await _loadMics();
}

QCoro::Task<> SettingsNotifier::_loadMics()
{
    const QPointer<SettingsNotifier> self(this);
    setState(state().copyWith({.isLoadingMics = true}));
    QList<MicDevice> mics;
    try {
        mics = co_await deps_.listMics();
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        // The logger is reached through deps_, so the guard has to be checked before the failure
        // is logged. A failure keeps the earlier list and selection.
        if (!self)
            co_return;
        deps_.logger->error(QStringLiteral("Failed to load microphones"), caught.text, caught.stackTrace);
        setState(state().copyWith({.isLoadingMics = false}));
        co_return;
    }
    if (!self)
        co_return;
    if (mics.isEmpty()) {
        // Leaving selectedMicId out would keep the current selection, so a separate flag clears
        // it.
        setState(state().copyWith({.availableMics = mics, .isLoadingMics = false, .clearSelectedMic = true}));
        co_return;
    }
    // The first device replaces an earlier choice: with B selected, refreshing a list of A and B
    // selects A.
    setState(
        state().copyWith({.selectedMicId = mics.first().id, .availableMics = mics, .isLoadingMics = false}));
    deps_.sinks.onMicChanged(mics.first().id, mics.first().label);
}

QCoro::Task<> SettingsNotifier::setHotkey(HotkeyCombo combo, DictationMode mode)
{
    // Everything needed after the wait is copied into locals, so the rest of the method does not
    // touch the notifier and needs no guard.
    const QString modeName = name(mode);
    const auto logger = deps_.logger;
    const auto hotkeys = deps_.hotkeys;
    logger->info(QStringLiteral("SettingsNotifier.setHotkey: ") + combo.displayName()
                 + QStringLiteral(" for ") + modeName);
    try {
        co_await hotkeys->registerCombo(combo, mode);
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        logger->error(QStringLiteral("Failed to set hotkey for ") + modeName, caught.text, caught.stackTrace);
        co_return;
    }
    const HotkeyState &outcome = hotkeys->state();
    // registerCombo can end without throwing and still have failed. Comparing the combination as
    // well catches the case where the mode is registered but with its previous keys.
    if (!outcome.error && outcome.registeredModes.contains(mode) && outcome.comboFor(mode) == combo) {
        logger->info(QStringLiteral("SettingsNotifier: hotkey set successfully for ") + modeName);
    } else {
        logger->warning(QStringLiteral("SettingsNotifier: hotkey registration failed — ")
                        + outcome.error.value_or(QStringLiteral("null")));
    }
}

void SettingsNotifier::applyPreset(const QString &id)
{
    // An unknown id changes nothing, neither the presets nor the switches.
    const auto &presets = deps_.presets->state().presets;
    const auto found = std::ranges::find(presets, id, &Preset::id);
    if (found == presets.end())
        return;
    // Copied first, because `found` points into the presets' own list, which applying a preset may
    // replace.
    const AiToggles toggles = found->toggles;
    deps_.presets->applyPreset(id);
    changeToggles(toggles);
}

void SettingsNotifier::saveCurrentAsPreset(const QString &name)
{
    deps_.presets->saveAsPreset(name, state().aiToggles);
}

void SettingsNotifier::setShowChangesBeforePasting(bool on)
{
    setState(state().copyWith({.showChangesBeforePasting = on}));
    guardedWrite(QStringLiteral("the show-changes switch"),
                 [this, on] { deps_.sinks.onShowChangesChanged(on); });
}

void SettingsNotifier::guardedWrite(const QString &what, const std::function<void()> &write)
{
    // The result tests true when `write` failed, so the signal is sent only then.
    if (tryLogged(*deps_.logger, QStringLiteral("Settings: could not store ") + what, write))
        emit saveFailed(appText(AppText::settingNotSaved));
}

} // namespace orvane
