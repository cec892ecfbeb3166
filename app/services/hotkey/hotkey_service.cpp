/*
 * Keeps one entry per slot and mirrors the entries into the desktop's component, which gives an id
 * for each live grab. An entry without an id is remembered but not grabbed: suspend() drops the
 * ids and keeps definitions and callbacks, and resume() registers from those again. All
 * registering goes through create(), which turns a missing component or an exception into a
 * failure text, so its callers only look for an id.
 */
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
    // The slot's own grab is given up before the new one is tried, so the two never compete. The
    // copy keeps the definition and callbacks for putting it back.
    std::optional<RegisteredHotKey> old;
    if (const auto found = hotkeys_.find(slotId); found != hotkeys_.end()) {
        old = found->second;
        hotkeys_.erase(found);
        release(*old);
    }

    const HotkeyDefinition definition = combo.definition();
    writeDebugConsoleLine(
        QStringLiteral("HotkeyService.register: slotId=%1, key=0x%2, meta=%3, ctrl=%4, alt=%5, "
                       "shift=%6")
            .arg(slotId, QString::number(combo.usbHidUsage, 16), boolText(combo.meta),
                 boolText(combo.control), boolText(combo.alt), boolText(combo.shift)));
    const auto registration = create(definition, onPressed, onReleased);
    writeDebugConsoleLine(QStringLiteral("HotkeyService.register: ")
                          + (registration.id ? QStringLiteral("success") : QStringLiteral("null (failed)")));
    if (registration.id) {
        RegisteredHotKey &added = hotkeys_[slotId];
        added = {registration.id, definition, std::move(onPressed), std::move(onReleased)};
        // The desktop said yes; the grab waits for the end of the suspension.
        if (isSuspended())
            release(added);
        co_return true;
    }
    // Stored before the old hotkey is put back; restoreOldHotKey() leaves it alone, so the reason
    // stays that of the new combination.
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
    // No grab may be made during a suspension. The entry goes back without an id, and resume()
    // registers it.
    if (isSuspended()) {
        hotkeys_[slotId] = old;
        return;
    }
    const auto restored = create(old.definition, old.onPressed, old.onReleased);
    if (restored.id)
        hotkeys_[slotId] = {restored.id, old.definition, old.onPressed, old.onReleased};
}

void HotkeyService::release(RegisteredHotKey &hotkey)
{
    // The id is cleared as it is taken, so releasing twice does nothing. An id can only have come
    // from the component, hence no null check.
    if (const auto id = std::exchange(hotkey.id, std::nullopt))
        component_->unregisterHotkey(*id);
}

void HotkeyService::suspend()
{
    if (suspensions_++ > 0)
        return;
    for (auto &[slotId, hotkey] : hotkeys_)
        release(hotkey);
}

void HotkeyService::resume()
{
    // A resume() without a suspension is ignored, so the count never drops below 0. After two
    // suspend() calls the first resume() goes from 2 to 1 and returns; the second reaches 0 and
    // registers again.
    if (suspensions_ == 0 || --suspensions_ > 0)
        return;
    for (auto &[slotId, hotkey] : hotkeys_) {
        const auto registration = create(hotkey.definition, hotkey.onPressed, hotkey.onReleased);
        // A refused entry stays in the map without an id, so the next suspend and resume round
        // tries it again.
        hotkey.id = registration.id;
        if (!registration.id) {
            lastFailure_ = registration.failure;
            writeDebugConsoleLine(QStringLiteral("HotkeyService.resume: slotId=") + slotId
                                  + QStringLiteral(" could not be had back: ") + registration.failure);
        }
    }
}

QCoro::Task<> HotkeyService::unregister(QString slotId)
{
    const auto found = hotkeys_.find(slotId);
    if (found == hotkeys_.end())
        co_return;
    RegisteredHotKey removed = found->second;
    hotkeys_.erase(found);
    release(removed);
}

void HotkeyService::unregisterAll()
{
    // The map is emptied before the first release, so a repeated call, such as dispose() followed
    // by the destructor, finds nothing left.
    for (auto &[slotId, hotkey] : std::exchange(hotkeys_, {}))
        release(hotkey);
}

} // namespace orvane
