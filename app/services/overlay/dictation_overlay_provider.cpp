/*
 * Builds the overlay client on the watched binary messenger and installs its call handler before
 * handing it out, so whoever receives it has a listening client.
 */
#include "services/overlay/dictation_overlay_provider.h"

#include "core/channels/binary_messenger_provider.h"
#include "core/providers/provider_container.h"

namespace orvane {

const Provider<DictationOverlayService> dictationOverlayProvider{
    "dictationOverlayProvider", [](ProviderRef &ref) {
        auto service = std::make_shared<DictationOverlayService>(ref.watch(binaryMessengerProvider));
        service->installHandler();
        return service;
    }};

} // namespace orvane
