/*
 * Wires the clipboard service to the paste channel, the platform's clipboard and the stored
 * terminal classes. The service receives a function instead of a list, so an edit to the classes
 * takes effect at the next paste without rebuilding it.
 */
#include "services/clipboard/clipboard_service_provider.h"

#include "core/channels/binary_messenger_provider.h"
#include "core/errors/caught_error.h"
#include "core/platform/platform_components_provider.h"
#include "core/providers/make_store_repository.h"
#include "core/providers/provider_container.h"

namespace orvane {

const Provider<TerminalClassesRepository> terminalClassesRepositoryProvider{
    "terminalClassesRepositoryProvider", makeStoreRepository<TerminalClassesRepository>};

const Provider<ClipboardService> clipboardServiceProvider{
    "clipboardServiceProvider", [](ProviderRef &ref) {
        // Read at the moment of use: the list changes while the app runs.
        auto terminalClasses = [&container = ref.container()] {
            QStringList classes;
            // When load() throws, the assignment never happens and `classes` stays empty, so the
            // paste goes out without terminal classes.
            tryLogged(*container.read(loggerProvider),
                      QStringLiteral("Failed to read the terminal window classes"),
                      [&] { classes = container.read(terminalClassesRepositoryProvider)->load(); });
            return classes;
        };
        // The empty ConsoleLine selects the service's debug console. The moved function refers to
        // the container without owning it, so the container must outlive its use.
        return std::make_shared<ClipboardService>(ref.watch(binaryMessengerProvider),
                                                  ClipboardService::ConsoleLine(), std::move(terminalClasses),
                                                  ref.read(platformComponentsProvider).clipboard);
    }};

} // namespace orvane
