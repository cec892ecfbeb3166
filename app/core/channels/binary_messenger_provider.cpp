/*
 * Hands out the messenger found in the platform components and throws an AppError when it is null.
 */
#include "core/channels/binary_messenger_provider.h"

#include "core/errors/app_error.h"
#include "core/platform/platform_components_provider.h"
#include "core/providers/provider_container.h"

namespace orvane {

const Provider<BinaryMessenger> binaryMessengerProvider{
    "binaryMessengerProvider", [](ProviderRef &ref) -> std::shared_ptr<BinaryMessenger> {
        std::shared_ptr<BinaryMessenger> messenger = ref.watch(platformComponentsProvider).messenger;
        // Stops here because a channel would later dereference the null pointer when it sends or
        // installs a handler.
        if (!messenger)
            throw AppError(QStringLiteral("binaryMessengerProvider: the runner handed in no messenger"),
                           QStringLiteral("Orvane could not connect to its desktop integration."));
        return messenger;
    }};

} // namespace orvane
