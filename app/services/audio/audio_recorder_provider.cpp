#include "services/audio/audio_recorder_provider.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "services/audio/qt_audio_recorder_component.h"

namespace orvane {

const Provider<AudioRecorderService> audioRecorderProvider{
    "audioRecorderProvider", [](ProviderRef &ref) {
        auto logger = ref.watch(loggerProvider);
        auto service
            = std::make_shared<AudioRecorderService>(std::make_unique<QtAudioRecorderComponent>(), logger);
        ref.onDispose([service, logger] {
            detach(service->dispose(), logger, QStringLiteral("dispose the audio recorder"));
        });
        return service;
    }};

} // namespace orvane
