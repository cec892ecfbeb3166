/*
 * Stands in for the system's hotkey registry in tests. Registering stores a definition with its
 * callbacks under a fresh id, and press() or release() looks the definition up and runs the
 * matching callback at once, in the caller. The public fields choose how registration fails: by a
 * returned failure or by an exception.
 */
#pragma once

#include "core/platform/global_hotkey_component.h"

#include <QList>

#include <map>
#include <stdexcept>

namespace orvane::test {

// System-wide hotkeys a test presses by hand. Combinations in `taken` are refused as another
// application's; `throwOnRegister` makes registration throw.
class FakeGlobalHotkeyComponent final : public GlobalHotkeyComponent
{
public:
    Registration registerHotkey(const HotkeyDefinition &definition, Callback onPressed,
                                Callback onReleased) override
    {
        if (throwOnRegister)
            throw std::runtime_error("the hotkey library crashed");
        if (taken.contains(definition))
            return {.failure = QStringLiteral("another application already uses this combination")};
        // Ids only count up, so one that was unregistered is not handed out again.
        const HotkeyId id = nextId_++;
        live_[id] = {definition, std::move(onPressed), std::move(onReleased)};
        return {.id = id};
    }
    void unregisterHotkey(HotkeyId id) override { live_.erase(id); }
    void unregisterAll() override { live_.clear(); }

    // The map is ordered by id, so the list comes out in registration order, which tests compare
    // against.
    QList<HotkeyDefinition> liveDefinitions() const
    {
        QList<HotkeyDefinition> definitions;
        for (const auto &[id, hotkey] : live_)
            definitions << hotkey.definition;
        return definitions;
    }
    bool isLive(const HotkeyDefinition &definition) const { return liveDefinitions().contains(definition); }
    void press(const HotkeyDefinition &definition) { find(definition).onPressed(); }
    void release(const HotkeyDefinition &definition) { find(definition).onReleased(); }

    QList<HotkeyDefinition> taken;
    bool throwOnRegister = false;

private:
    struct Hotkey
    {
        HotkeyDefinition definition;
        Callback onPressed;
        Callback onReleased;
    };

    // When a combination is registered twice, the older one is found; with none live it throws, so
    // pressing a dead hotkey fails the test.
    Hotkey &find(const HotkeyDefinition &definition)
    {
        for (auto &[id, hotkey] : live_) {
            if (hotkey.definition == definition)
                return hotkey;
        }
        throw std::logic_error("no live hotkey for that combination");
    }

    HotkeyId nextId_ = 1;
    std::map<HotkeyId, Hotkey> live_;
};

} // namespace orvane::test
