#pragma once

#include "core/providers/provider.h"
#include "services/stt/recognition_engine_config.h"
#include "services/stt/stt_engine.h"
#include "services/stt/stt_service.h"

namespace orvane {

// The engine the user chose in the settings, with its address and keys; filled from storage at start-up
// and replaced by the settings page.
extern const StateProvider<RecognitionEngineConfig> recognitionEngineConfigProvider;

// Which recognizer the configuration calls for (see chooseSttEngine).
extern const Provider<SttEngine> sttEngineProvider;
// The recognizer's name, for the main window.
extern const Provider<QString> sttEngineNameProvider;

// The recognition client of the engine in force: the streaming client, reaching the service directly
// or through the backend worker as its configuration allows; the speech server of the user's own; or
// the offline recognizer. Rebuilt when the configuration changes; the dictation session reaches it
// through an SttServiceSwitch, which disposes it.
extern const Provider<SttService> sttServiceProvider;

// The recognizer on this machine, standing by to recognise a dictation again when the engine in use
// fails.
extern const Provider<SttService> offlineFallbackSttProvider;

} // namespace orvane
