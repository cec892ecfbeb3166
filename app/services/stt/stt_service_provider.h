#pragma once

#include "core/providers/provider.h"
#include "services/stt/stt_service.h"

namespace orvane {

// The recognition client: always the streaming client, reaching the service directly or through the
// backend worker as its configuration allows. The dictation session disposes it.
extern const Provider<SttService> sttServiceProvider;

} // namespace orvane
