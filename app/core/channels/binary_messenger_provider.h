#pragma once

#include "core/channels/binary_messenger.h"
#include "core/providers/provider.h"

namespace orvane {

// The app's end of the link to the runner: the messenger in the components the program entry hands in
// (platformComponentsProvider); tests may override it with one end of a pair. Reading it before the
// entry has handed one in fails loudly rather than sending the channels' calls to nobody.
extern const Provider<BinaryMessenger> binaryMessengerProvider;

} // namespace orvane
