/*
 * Declares the provider through which a container gives out the terminal classes notifier.
 */
#pragma once

#include "core/providers/provider_container.h"
#include "features/settings/state/terminal_classes_notifier.h"

namespace orvane {

extern const NotifierProvider<TerminalClassesNotifier> terminalClassesProvider;

} // namespace orvane
