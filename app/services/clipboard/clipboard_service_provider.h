#pragma once

#include "core/providers/provider.h"
#include "services/clipboard/clipboard_service.h"

namespace orvane {

extern const Provider<ClipboardService> clipboardServiceProvider;

} // namespace orvane
