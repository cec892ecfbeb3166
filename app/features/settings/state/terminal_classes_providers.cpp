/*
 * Creates the terminal classes notifier from the container's repository and logger; the stored
 * list is read during that creation, inside the notifier's constructor.
 */
#include "features/settings/state/terminal_classes_providers.h"

#include "core/providers/core_providers.h"
#include "services/clipboard/clipboard_service_provider.h"

namespace orvane {

const NotifierProvider<TerminalClassesNotifier> terminalClassesProvider{
    "terminalClassesProvider", [](ProviderRef &ref) {
        return std::make_shared<TerminalClassesNotifier>(ref.watch(terminalClassesRepositoryProvider),
                                                         ref.watch(loggerProvider));
    }};

} // namespace orvane
