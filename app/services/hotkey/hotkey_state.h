#pragma once

#include "core/models/dictation_mode.h"
#include "services/hotkey/hotkey_combo.h"

#include <map>
#include <optional>
#include <set>

namespace orvane {

// Which combination is live for which mode, and the last registration failure. The settings window,
// the main screen's hotkey hint and onboarding show it.
struct HotkeyState
{
    std::map<DictationMode, HotkeyCombo> combos{};
    std::set<DictationMode> registeredModes{};
    // The last failure, shown until a later registration succeeds.
    std::optional<QString> error{};

    std::optional<HotkeyCombo> comboFor(DictationMode mode) const
    {
        const auto found = combos.find(mode);
        return found == combos.end() ? std::nullopt : std::optional(found->second);
    }
    bool isRegistered() const { return !registeredModes.empty(); }

    struct Changes
    {
        std::optional<std::map<DictationMode, HotkeyCombo>> combos{};
        std::optional<std::set<DictationMode>> registeredModes{};
        std::optional<QString> error{};
        bool clearError = false;
    };

    HotkeyState copyWith(Changes changes) const
    {
        HotkeyState next = *this;
        if (changes.combos)
            next.combos = std::move(*changes.combos);
        if (changes.registeredModes)
            next.registeredModes = std::move(*changes.registeredModes);
        if (changes.error)
            next.error = std::move(changes.error);
        if (changes.clearError)
            next.error.reset();
        return next;
    }

    friend bool operator==(const HotkeyState &, const HotkeyState &) = default;
};

} // namespace orvane
