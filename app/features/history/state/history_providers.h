/*
 * Declares the provider objects through which other code obtains the history repository and the
 * history notifier.
 */
#pragma once

#include "core/providers/provider_container.h"
#include "features/history/data/history_repository.h"
#include "features/history/state/history_notifier.h"

namespace orvane {

extern const Provider<HistoryRepository> historyRepositoryProvider;
extern const NotifierProvider<HistoryNotifier> historyProvider;

} // namespace orvane
