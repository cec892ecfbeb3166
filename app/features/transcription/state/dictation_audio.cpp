#include "features/transcription/state/dictation_audio.h"

namespace orvane {

DictationAudio::DictationAudio(std::chrono::seconds limit)
    : limitBytes_(qsizetype(limit.count()) * kBytesPerSecond)
{
}

void DictationAudio::clear()
{
    // Releases the memory too: a long dictation's audio is not held until the next one.
    bytes_ = QByteArray();
    overflowed_ = false;
}

void DictationAudio::append(const QByteArray &chunk)
{
    if (overflowed_)
        return;
    if (bytes_.size() + chunk.size() > limitBytes_) {
        overflowed_ = true;
        bytes_ = QByteArray();
        return;
    }
    bytes_ += chunk;
}

} // namespace orvane
