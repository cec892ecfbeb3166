#pragma once

#include "core/providers/core_providers.h"

#include <memory>

namespace orvane {

// The factory of a store's repository provider: every repository is built over the one preference store,
// with the logger and the clock it needs to keep unreadable texts aside.
template<typename Repository>
std::shared_ptr<Repository> makeStoreRepository(ProviderRef &ref)
{
    return std::make_shared<Repository>(ref.watch(preferenceStoreProvider), ref.watch(loggerProvider),
                                        ref.watch(clockProvider));
}

} // namespace orvane
