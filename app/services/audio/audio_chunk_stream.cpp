#include "services/audio/audio_chunk_stream.h"

namespace orvane {

void AudioChunkStream::add(const QByteArray &data)
{
    if (!closed_)
        emit chunk(data);
}

void AudioChunkStream::addError(const QString &message)
{
    if (!closed_)
        emit error(message);
}

void AudioChunkStream::close()
{
    if (closed_)
        return;
    closed_ = true;
    emit done();
}

} // namespace orvane
