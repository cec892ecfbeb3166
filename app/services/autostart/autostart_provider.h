#pragma once

#include "core/providers/provider.h"
#include "services/autostart/autostart_entry.h"

namespace orvane {

// Starting this program at login, in the user's autostart folder.
extern const Provider<AutostartEntry> autostartEntryProvider;

} // namespace orvane
