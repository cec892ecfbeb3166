#pragma once

#include "core/providers/provider.h"
#include "features/transcription/state/transcription_notifier.h"

namespace orvane {

// How the session waits out its pauses; tests replace it to release them at will.
extern const Provider<SessionSleep> sessionSleepProvider;

// The one dictation session of the application; the container's teardown ends it and releases the
// microphone and the recognition client.
extern const NotifierProvider<TranscriptionNotifier> transcriptionProvider;

} // namespace orvane
