#include "services/hotkey/hotkey_service.h"

#include "core/errors/app_error.h"
#include "core/logging/console_output.h"
#include "core/utils/bool_text.h"

#include <optional>

namespace orvane {

HotkeyService::HotkeyService(GlobalHotkeyComponent *component)
    : component_(component)
{
}

HotkeyService::~HotkeyService()
{
    unregisterAll();
}

QCoro::Task<bool> HotkeyService::registerHotkey(HotkeyCombo combo, Callback onPressed, Callback onReleased,
                                                QString slotId)
{
    std::optional<RegisteredHotKey> old;
    if (const auto found = hotkeys_.find(slotId); found != hotkeys_.end()) {
        old = found->second;
        hotkeys_.erase(found);
        component_->unregisterHotkey(old->id);
    }

    const HotkeyDefinition definition = combo.definition();
    writeDebugConsoleLine(
        QStringLiteral("HotkeyService.register: slotId=%1, key=0x%2, meta=%3, ctrl=%4, alt=%5, "
                       "shift=%6")
            .arg(slotId, QString::number(combo.usbHidUsage, 16), boolText(combo.meta), boolText(combo.control),
                 boolText(combo.alt), boolText(combo.shift)));
    const auto registration = create(definition, onPressed, onReleased);
    writeDebugConsoleLine(QStringLiteral("HotkeyService.register: ")
                          + (registration.id ? QStringLiteral("success") : QStringLiteral("null (failed)")));
    if (registration.id) {
        hotkeys_[slotId] = {*registration.id, definition, std::move(onPressed), std::move(onReleased)};
        co_return true;
    }
    lastFailure_ = registration.failure;
    if (old)
        restoreOldHotKey(slotId, *old);
    co_return false;
}

GlobalHotkeyComponent::Registration HotkeyService::create(const HotkeyDefinition &definition,
                                                          const Callback &onPressed,
                                                          const Callback &onReleased)
{
    if (!component_)
        return {.failure = QStringLiteral("this desktop offers no system-wide hotkeys")};
    try {
        return component_->registerHotkey(definition, onPressed, onReleased);
    } catch (...) {
        return {.failure = describeException(std::current_exception())};
    }
}

void HotkeyService::restoreOldHotKey(const QString &slotId, const RegisteredHotKey &old)
{
    const auto restored = create(old.definition, old.onPressed, old.onReleased);
    if (restored.id)
        hotkeys_[slotId] = {*restored.id, old.definition, old.onPressed, old.onReleased};
}

QCoro::Task<> HotkeyService::unregister(QString slotId)
{
    const auto found = hotkeys_.find(slotId);
    if (found == hotkeys_.end())
        co_return;
    const auto id = found->second.id;
    hotkeys_.erase(found);
    component_->unregisterHotkey(id);
}

void HotkeyService::unregisterAll()
{
    for (const auto &[slotId, hotkey] : std::exchange(hotkeys_, {}))
        component_->unregisterHotkey(hotkey.id);
}

} // namespace orvane
