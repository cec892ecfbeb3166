/*
 * Binds each dictation mode to its hotkey and turns that key's gestures into recording commands.
 * Ordinary combinations are grabbed through the hotkey service, while Fn arrives as signals from
 * the Fn-key service and belongs to one mode at a time, tracked in fnMode_. Either way the edges
 * feed a detector made per binding, whose callbacks start or stop the session. The detectors are
 * owned by detectors_, and the published state lists the bound combinations and the last error.
 * Binding is asynchronous and the notifier may be destroyed meanwhile, hence the QPointer checks
 * after awaiting.
 */
#include "services/hotkey/hotkey_notifier.h"

#include "core/errors/caught_error.h"
#include "core/settings/settings_registry.h"
#include "core/utils/bool_text.h"
#include "core/utils/detach.h"
#include "services/hotkey/hotkey_combo_codec.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

// The gesture does not wait for the session, which reports its own failures.
void runOnSession(QCoro::Task<> task, const std::shared_ptr<AppLogger> &logger, const char *what)
{
    detach(std::move(task), logger, QString::fromLatin1(what));
}

// Press and release reach the detector only while it is still the live one of its mode.
HotkeyService::Callback forward(const std::shared_ptr<HotkeyGestureDetector> &detector,
                                void (HotkeyGestureDetector::*edge)())
{
    // Holding the detector weakly leaves its lifetime to detectors_, so a callback still
    // registered somewhere cannot keep a replaced detector alive.
    return [weak = std::weak_ptr(detector), edge] {
        if (const auto live = weak.lock())
            ((*live).*edge)();
    };
}

// The Fn key is watched by the runner, not grabbed through the hotkey service; while that service is
// suspended (a hotkey recorder listening) its edges are held back like every other hotkey's.
HotkeyService::Callback unlessSuspended(const std::shared_ptr<HotkeyService> &hotkeys,
                                        HotkeyService::Callback edge)
{
    // The service is held weakly so that the signal connection does not prolong its life; once it
    // is gone, edges are dropped as well.
    return [weak = std::weak_ptr(hotkeys), edge = std::move(edge)] {
        const auto service = weak.lock();
        if (service && !service->isSuspended())
            edge();
    };
}

} // namespace

HotkeyNotifier::HotkeyNotifier(Dependencies dependencies)
    : StateNotifier<HotkeyState>(HotkeyState{})
    , deps_(std::move(dependencies))
{
}

HotkeyNotifier::~HotkeyNotifier()
{
    // Harmless after an explicit dispose(), which leaves no detectors behind.
    dispose();
}

HotkeyCombo HotkeyNotifier::defaultCombo(DictationMode mode)
{
    // The registered default of each mode must decode to a combination: broken text throws, and so
    // does value() on an object that names no key.
    return HotkeyComboCodec::decode(settings::hotkeyCombo(mode).defaultValue).value();
}

QCoro::Task<> HotkeyNotifier::loadAndRegisterAll()
{
    // Stored combinations first, in mode order, then the defaults of the modes without one.
    std::vector<std::pair<DictationMode, HotkeyCombo>> work;
    for (const DictationMode mode : kAllDictationModes) {
        if (const auto stored = loadStored(mode))
            work.emplace_back(mode, *stored);
    }
    // Catches modes with nothing stored as well as those whose stored text could not be read or
    // named no key.
    for (const DictationMode mode : kAllDictationModes) {
        if (std::ranges::none_of(work, [mode](const auto &entry) { return entry.first == mode; }))
            work.emplace_back(mode, defaultCombo(mode));
    }
    // Bound one after another, because the bindings share fnMode_ and the Fn connections. Passing
    // false for `persist` keeps a default from being written to the store as if the user had
    // chosen it.
    for (const auto &[mode, combo] : work)
        co_await registerCombo(combo, mode, false);
}

std::optional<HotkeyCombo> HotkeyNotifier::loadStored(DictationMode mode)
{
    try {
        const auto text = deps_.preferences->getText(settings::hotkeyCombo(mode).key);
        return text ? HotkeyComboCodec::decode(*text) : std::nullopt;
    } catch (...) {
        // Failures of the store and undecodable text both end here, so one bad entry costs its
        // mode the stored combination but does not stop the others from loading.
        deps_.logger->warning(QStringLiteral("Failed to load hotkey for ") + name(mode) + QStringLiteral(": ")
                              + CaughtError::current().text);
        return std::nullopt;
    }
}

// Makes a fresh detector, binds the key to it, and only then replaces the mode's old detector and
// state entries. `combo` is taken by value so that the coroutine owns it across its suspensions.
QCoro::Task<> HotkeyNotifier::registerCombo(HotkeyCombo combo, DictationMode mode, bool persist)
{
    const QPointer<HotkeyNotifier> self(this);
    const QString modeName = name(mode);
    const QString display = combo.displayName();
    deps_.logger->info(QStringLiteral("HotkeyNotifier.registerCombo: %1 for %2 (persist=%3, isFnKey=%4)")
                           .arg(display, modeName, boolText(persist), boolText(combo.isFnKey)));
    try {
        const auto detector = makeDetector(mode);
        if (combo.isFnKey) {
            co_await bindFnKey(mode, detector);
        } else {
            const bool bound = co_await bindCombo(combo, mode, detector);
            // False means that bindCombo() has already published the error, or that the notifier
            // is gone; there is nothing to add in either case.
            if (!bound)
                co_return;
        }
        if (!self)
            co_return;
        // Cancels the old detector's timers, so a gesture begun on the previous key cannot fire
        // after the switch.
        if (const auto previous = detectors_.find(mode); previous != detectors_.end())
            previous->second->dispose();
        detectors_[mode] = detector;

        auto combos = state().combos;
        combos[mode] = combo;
        auto registered = state().registeredModes;
        registered.insert(mode);
        // Published in one step, so listeners never see the new combination without its mode
        // marked as registered. Success also clears the error of an earlier attempt.
        setState(state().copyWith(
            {.combos = std::move(combos), .registeredModes = std::move(registered), .clearError = true}));
        deps_.logger->info(QStringLiteral("Hotkey registered for ") + modeName + QStringLiteral(": ")
                           + display);
        // Saved last, so a combination that could not be bound never replaces the stored one.
        if (persist)
            persistCombo(mode, combo);
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        if (!self)
            co_return;
        // Reached when a service throws, for example when an Fn channel call fails; a refused
        // combination is reported by bindCombo() instead.
        deps_.logger->error(QStringLiteral("Hotkey registration error (") + modeName + QLatin1Char(')'),
                            caught.text, caught.stackTrace);
        setState(state().copyWith({.error = QStringLiteral("Failed to register hotkey for ") + modeName}));
    }
}

// A hold records for as long as the key is down, a double tap toggles recording, and a single tap
// can only stop it. The callbacks capture the session and logger themselves, not the notifier, so
// they do not depend on its lifetime.
std::shared_ptr<HotkeyGestureDetector> HotkeyNotifier::makeDetector(DictationMode mode)
{
    const QString modeName = name(mode);
    const auto session = deps_.session;
    const auto logger = deps_.logger;
    HotkeyGestureDetector::Callbacks callbacks;
    callbacks.onHoldStart = [mode, modeName, session, logger] {
        logger->info(QStringLiteral("Hotkey hold (%1) — starting recording").arg(modeName));
        runOnSession(session->startRecording(mode), logger, "hotkey hold start");
    };
    callbacks.onHoldEnd = [modeName, session, logger] {
        logger->info(QStringLiteral("Hotkey hold released (%1) — stopping recording").arg(modeName));
        runOnSession(session->stopRecording(), logger, "hotkey hold end");
    };
    callbacks.onDoubleTap = [mode, modeName, session, logger] {
        // The status is read when the gesture fires, not remembered from an earlier one, because
        // recording may have been started by another mode's hotkey. The toggle then stops that
        // recording instead of starting its own.
        if (session->status() == AppStatus::recording) {
            logger->info(
                QStringLiteral("Hotkey double-tap (%1) — stopping recording (toggle off)").arg(modeName));
            runOnSession(session->stopRecording(), logger, "hotkey double tap");
        } else {
            logger->info(
                QStringLiteral("Hotkey double-tap (%1) — starting recording (toggle on)").arg(modeName));
            runOnSession(session->startRecording(mode), logger, "hotkey double tap");
        }
    };
    callbacks.onSingleTap = [modeName, session, logger] {
        // Lets one tap end a recording begun by a double tap, while a stray tap at any other time
        // does nothing.
        if (session->status() != AppStatus::recording)
            return;
        logger->info(QStringLiteral("Hotkey single-tap (%1) — stopping recording").arg(modeName));
        runOnSession(session->stopRecording(), logger, "hotkey single tap");
    };
    return deps_.makeDetector(std::move(callbacks));
}

// If one mode has Fn and a second asks for it, monitoring stops, the first mode is dropped, the
// second mode's grabbed hotkey is released, and the signals are connected to its detector before
// monitoring restarts. Binding Fn again to the mode that already has it only exchanges the
// connections.
QCoro::Task<> HotkeyNotifier::bindFnKey(DictationMode mode, std::shared_ptr<HotkeyGestureDetector> detector)
{
    const QPointer<HotkeyNotifier> self(this);
    if (fnMode_ && *fnMode_ != mode) {
        // Fn moves from another mode, which is left without a hotkey (its stored value stays).
        const DictationMode other = *fnMode_;
        // Awaited before anything is dropped: if stopping throws, the other mode keeps its entries
        // and its claim on Fn.
        co_await deps_.fnKey->stopMonitoring();
        if (!self)
            co_return;
        dropMode(other);
        fnMode_.reset();
    }
    // An empty fnMode_ means this mode may still hold an ordinary combination, which would go on
    // triggering beside Fn.
    if (!fnMode_)
        co_await deps_.hotkeys->unregister(name(mode));
    // The old connections go first, since overwriting their handles would leave them active with
    // no way to disconnect them.
    disconnectFnKey();
    fnKeyEdges_ = {
        connect(deps_.fnKey.get(), &FnKeyService::pressed, this,
                unlessSuspended(deps_.hotkeys, forward(detector, &HotkeyGestureDetector::onPress))),
        connect(deps_.fnKey.get(), &FnKeyService::released, this,
                unlessSuspended(deps_.hotkeys, forward(detector, &HotkeyGestureDetector::onRelease))),
    };
    // Monitoring is still running when the same mode is bound to Fn again.
    if (!deps_.fnKey->isMonitoring())
        co_await deps_.fnKey->startMonitoring();
    // Recorded only after monitoring has started; an exception from the start skips it, so a mode
    // that failed to get Fn is not taken for its owner.
    if (self)
        fnMode_ = mode;
}

// Returns true once the service has grabbed the combination. False means it was refused, with the
// error already published, or that the notifier vanished while Fn was being released.
QCoro::Task<bool> HotkeyNotifier::bindCombo(HotkeyCombo combo, DictationMode mode,
                                            std::shared_ptr<HotkeyGestureDetector> detector)
{
    const QPointer<HotkeyNotifier> self(this);
    // A mode leaving Fn must stop the monitoring and disconnect its edges, or Fn would go on
    // driving it beside the new combination.
    if (fnMode_ == mode) {
        co_await deps_.fnKey->stopMonitoring();
        if (!self)
            co_return false;
        disconnectFnKey();
        fnMode_.reset();
    }
    auto onPressed = forward(detector, &HotkeyGestureDetector::onPress);
    auto onReleased = forward(detector, &HotkeyGestureDetector::onRelease);
    // Registered under the mode's name, the same id that bindFnKey() later uses to unregister it.
    const bool registered = co_await deps_.hotkeys->registerHotkey(combo, std::move(onPressed),
                                                                   std::move(onReleased), name(mode));
    // With the notifier gone, the result is passed on without touching members, so the caller has
    // to check for itself even after true.
    if (registered || !self)
        co_return registered;
    // The refused detector never enters detectors_, so it is disposed here; the mode's previous
    // detector stays in the map.
    detector->dispose();
    const QString display = combo.displayName();
    setState(state().copyWith(
        {.error = QStringLiteral("Failed to register hotkey %1 for %2").arg(display, name(mode))}));
    // The service's own reason goes to the log only; the published error names just the
    // combination and the mode.
    deps_.logger->warning(QStringLiteral("Hotkey registration failed for %1: %2").arg(name(mode), display),
                          deps_.hotkeys->lastFailure());
    co_return false;
}

void HotkeyNotifier::disconnectFnKey()
{
    // The member is emptied before disconnecting, so a repeated call finds nothing to do.
    for (const QMetaObject::Connection &edge : std::exchange(fnKeyEdges_, {}))
        disconnect(edge);
}

void HotkeyNotifier::dropMode(DictationMode mode)
{
    if (const auto found = detectors_.find(mode); found != detectors_.end()) {
        found->second->dispose();
        detectors_.erase(found);
    }
    // The maps are copied, edited and published together, so the current state is never changed in
    // place.
    auto combos = state().combos;
    combos.erase(mode);
    auto registered = state().registeredModes;
    registered.erase(mode);
    setState(state().copyWith({.combos = std::move(combos), .registeredModes = std::move(registered)}));
}

void HotkeyNotifier::persistCombo(DictationMode mode, const HotkeyCombo &combo)
{
    try {
        deps_.preferences->setText(settings::hotkeyCombo(mode).key, HotkeyComboCodec::encode(combo));
    } catch (...) {
        // A failed write is only logged: the hotkey already works in this run, and the store
        // simply lacks the change at the next start.
        deps_.logger->warning(QStringLiteral("Failed to persist hotkey for ") + name(mode)
                              + QStringLiteral(": ") + CaughtError::current().text);
    }
}

void HotkeyNotifier::dispose()
{
    // Taking the map out also gives up the notifier's ownership, so edges that arrive later find
    // no live detector.
    for (const auto &[mode, detector] : std::exchange(detectors_, {}))
        detector->dispose();
}

} // namespace orvane
