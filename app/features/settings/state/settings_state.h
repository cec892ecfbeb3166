/*
 * Holds the dictation preferences and the microphone list as one comparable value, and derives the
 * next value from the current one. A caller fills in just the fields of Changes that differ, and
 * copyWith takes the others from the present state. A new field joins the defaulted comparison by
 * itself, but needs its own entry in Changes and its own line in copyWith to be changeable that
 * way.
 */
#pragma once

#include "core/models/ai_toggles.h"
#include "services/audio/mic_device.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// What the settings page shows of the dictation preferences.
struct SettingsState
{
    QString language = QStringLiteral("en");
    AiToggles aiToggles = kDefaultAiToggles;
    QString customInstructions{};
    std::optional<QString> selectedMicId{};
    QList<MicDevice> availableMics{};
    // True while the microphones are being listed, so the page does not call an empty list "none".
    bool isLoadingMics = false;
    bool showChangesBeforePasting = true;

    // An absent field means "keep the current value". Since selectedMicId is itself optional, its
    // absence cannot also mean "no microphone", hence the separate clearSelectedMic flag.
    struct Changes
    {
        std::optional<QString> language{};
        std::optional<AiToggles> aiToggles{};
        std::optional<QString> customInstructions{};
        std::optional<QString> selectedMicId{};
        std::optional<QList<MicDevice>> availableMics{};
        std::optional<bool> isLoadingMics{};
        std::optional<bool> showChangesBeforePasting{};
        // Makes selectedMicId absent whatever else is given.
        bool clearSelectedMic = false;
    };

    SettingsState copyWith(const Changes &changes) const
    {
        SettingsState next = *this;
        next.language = changes.language.value_or(language);
        next.aiToggles = changes.aiToggles.value_or(aiToggles);
        next.customInstructions = changes.customInstructions.value_or(customInstructions);
        if (changes.selectedMicId)
            next.selectedMicId = changes.selectedMicId;
        // Runs after the assignment above, so clearing wins: an id given together with
        // clearSelectedMic = true still leaves no microphone chosen.
        if (changes.clearSelectedMic)
            next.selectedMicId.reset();
        next.availableMics = changes.availableMics.value_or(availableMics);
        next.isLoadingMics = changes.isLoadingMics.value_or(isLoadingMics);
        next.showChangesBeforePasting = changes.showChangesBeforePasting.value_or(showChangesBeforePasting);
        return next;
    }

    friend bool operator==(const SettingsState &, const SettingsState &) = default;
};

} // namespace orvane
