#include "services/stt/stt_service_switch.h"

#include "core/utils/detach.h"

namespace orvane {

SttServiceSwitch::SttServiceSwitch(Source current, std::shared_ptr<AppLogger> logger)
    : current_(std::move(current))
    , logger_(std::move(logger))
{
}

std::shared_ptr<SttService> SttServiceSwitch::take()
{
    std::shared_ptr<SttService> configured = current_();
    if (configured != active_) {
        if (active_)
            detach(active_->dispose(), logger_, QStringLiteral("release the previous recognition engine"));
        active_ = std::move(configured);
    }
    return active_;
}

std::shared_ptr<SttResultStream> SttServiceSwitch::startStreaming(std::optional<QStringList> vocabulary,
                                                                  QString language)
{
    streaming_ = true;
    return take()->startStreaming(std::move(vocabulary), std::move(language));
}

void SttServiceSwitch::addAudioData(const QByteArray &chunk)
{
    if (streaming_)
        active_->addAudioData(chunk);
}

QCoro::Task<> SttServiceSwitch::stopStreaming()
{
    if (!active_)
        co_return;
    streaming_ = false;
    const std::shared_ptr<SttService> engine = active_;
    co_await engine->stopStreaming();
}

QCoro::Task<> SttServiceSwitch::warmUp(std::optional<QStringList> vocabulary, QString language)
{
    // A dictation under way keeps its engine; the next one warms up when it starts.
    if (streaming_)
        co_return;
    const std::shared_ptr<SttService> engine = take();
    co_await engine->warmUp(std::move(vocabulary), std::move(language));
}

QCoro::Task<> SttServiceSwitch::dispose()
{
    streaming_ = false;
    const std::shared_ptr<SttService> engine = std::exchange(active_, nullptr);
    if (engine)
        co_await engine->dispose();
}

bool SttServiceSwitch::deliversWordsWhileRecording() const
{
    return active_ ? active_->deliversWordsWhileRecording() : true;
}

} // namespace orvane
