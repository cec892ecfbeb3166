#include "services/clipboard/clipboard_service_provider.h"

#include "core/channels/binary_messenger_provider.h"
#include "core/providers/provider_container.h"

namespace orvane {

const Provider<ClipboardService> clipboardServiceProvider{
    "clipboardServiceProvider",
    [](ProviderRef &ref) { return std::make_shared<ClipboardService>(ref.watch(binaryMessengerProvider)); }};

} // namespace orvane
