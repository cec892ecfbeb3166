/*
 * Builds the hotkey objects and hands them to each other. The system-wide hotkey service and the
 * Fn-key service each get their own provider, and the notifier's provider joins both with the
 * session, the preferences, the logger and a factory for gesture detectors. Each service hooks its
 * own teardown to its provider's disposal.
 */
#include "services/hotkey/hotkey_providers.h"

#include "core/channels/binary_messenger_provider.h"
#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "core/utils/qt_one_shot_timer.h"

namespace orvane {

const Provider<HotkeyService> hotkeyServiceProvider{
    "hotkeyServiceProvider", [](ProviderRef &ref) {
        auto service = std::make_shared<HotkeyService>(ref.watch(platformComponentsProvider).globalHotkeys);
        // The notifier shares ownership of the service, so the hotkeys are released here, not left
        // to the destructor; that later finds the map empty and does nothing.
        ref.onDispose([service] { service->dispose(); });
        return service;
    }};

const Provider<FnKeyService> fnKeyServiceProvider{
    "fnKeyServiceProvider", [](ProviderRef &ref) {
        auto service = std::make_shared<FnKeyService>(ref.read(binaryMessengerProvider));
        const auto logger = ref.read(loggerProvider);
        // The service goes into the coroutine as a parameter because parameters are copied into
        // its frame; a capture would die with the temporary lambda while the stop is still
        // pending.
        ref.onDispose([service, logger] {
            // The task keeps the service alive until the runner has answered the stop.
            detach([](std::shared_ptr<FnKeyService> held) -> QCoro::Task<> { co_await held->dispose(); }(
                                                              service),
                   logger, QStringLiteral("Fn key service disposal"));
        });
        return service;
    }};

const NotifierProvider<HotkeyNotifier> hotkeyProvider{
    "hotkeyProvider", [](ProviderRef &ref) {
        const std::shared_ptr<const Clock> clock = ref.read(clockProvider);
        return std::make_shared<HotkeyNotifier>(HotkeyNotifier::Dependencies{
            .hotkeys = ref.watch(hotkeyServiceProvider),
            .fnKey = ref.watch(fnKeyServiceProvider),
            .session = ref.read(sessionControlsProvider),
            .preferences = ref.read(preferenceStoreProvider),
            .logger = ref.watch(loggerProvider),
            .makeDetector =
                [clock](HotkeyGestureDetector::Callbacks callbacks) {
                    return std::make_shared<HotkeyGestureDetector>(std::move(callbacks), clock,
                                                                   &QtOneShotTimer::create);
                },
        });
    }};

} // namespace orvane
