#pragma once

#include "core/network/http_client.h"
#include "core/providers/provider.h"

namespace orvane {

// The shared HTTP client of the backend's account calls: full URLs, connect bound 10 s, receive bound 15 s.
extern const Provider<HttpClient> httpClientProvider;

} // namespace orvane
