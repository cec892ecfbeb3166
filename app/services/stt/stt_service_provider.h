#pragma once

#include "core/providers/provider.h"
#include "services/stt/stt_engine.h"
#include "services/stt/stt_service.h"

namespace orvane {

// Which recognizer the configuration calls for (see chooseSttEngine).
extern const Provider<SttEngine> sttEngineProvider;
// The recognizer's name, for the main window.
extern const Provider<QString> sttEngineNameProvider;

// The recognition client: the streaming client, reaching the service directly or through the backend
// worker as its configuration allows; or, with neither configured, the offline recognizer. The dictation
// session disposes it.
extern const Provider<SttService> sttServiceProvider;

// The recognizer on this machine, standing by to recognise a dictation again when the recognition
// service fails; none when dictation already uses it.
extern const Provider<SttService> offlineFallbackSttProvider;

} // namespace orvane
