#pragma once

#include "core/logging/app_logger.h"
#include "services/stt/stt_service.h"

#include <functional>
#include <memory>

namespace orvane {

// The recognizer configured at the moment each dictation starts. The session keeps this one object for
// its whole life, so a change of engine in the settings applies to the next dictation without
// rebuilding the session (which the hotkeys and the tray hold). A dictation keeps the engine it started
// with until it stops; an engine left behind is disposed when the next dictation or warm-up takes
// another.
class SttServiceSwitch final : public SttService
{
public:
    using Source = std::function<std::shared_ptr<SttService>()>;

    SttServiceSwitch(Source current, std::shared_ptr<AppLogger> logger);

    std::shared_ptr<SttResultStream> startStreaming(std::optional<QStringList> vocabulary,
                                                    QString language) override;
    void addAudioData(const QByteArray &chunk) override;
    QCoro::Task<> stopStreaming() override;
    QCoro::Task<> warmUp(std::optional<QStringList> vocabulary, QString language) override;
    QCoro::Task<> dispose() override;
    bool deliversWordsWhileRecording() const override;

private:
    // The configured engine, after disposing the one it replaces.
    std::shared_ptr<SttService> take();

    Source current_;
    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<SttService> active_;
    bool streaming_ = false;
};

} // namespace orvane
