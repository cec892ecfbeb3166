#pragma once

#include "core/providers/provider.h"
#include "services/update/update_notifier.h"

namespace orvane {

// The update banner's view model: checks the release feed at once and every 6 hours, with an
// UpdateService of its own; disposed with the container.
extern const NotifierProvider<UpdateNotifier> updateProvider;

} // namespace orvane
