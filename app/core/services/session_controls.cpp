/*
 * Defines the provider with a factory that throws, so a forgotten binding shows at the first read.
 */
#include "core/services/session_controls.h"

#include <stdexcept>

namespace orvane {

const Provider<SessionControls> sessionControlsProvider{
    "sessionControlsProvider", [](ProviderRef &) -> std::shared_ptr<SessionControls> {
        throw std::logic_error("no dictation session is bound to the session controls");
    }};

} // namespace orvane
