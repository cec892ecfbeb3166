#pragma once

#include "core/providers/provider.h"
#include "services/clipboard/clipboard_service.h"
#include "services/clipboard/terminal_classes_repository.h"

namespace orvane {

extern const Provider<TerminalClassesRepository> terminalClassesRepositoryProvider;
// Reads the user's terminal classes at each paste; a store that cannot be read pastes as if none were
// listed (logged), since the paste itself does not depend on them.
extern const Provider<ClipboardService> clipboardServiceProvider;

} // namespace orvane
