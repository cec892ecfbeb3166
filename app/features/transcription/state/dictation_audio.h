#pragma once

#include <QByteArray>

#include <chrono>

namespace orvane {

// The audio of the current dictation, kept in memory so that it can be recognised again on this machine
// when the recognition service fails. Bounded: past `limit` of audio nothing more is kept and the
// recording counts as too long to recognise again (the words shown are kept instead).
class DictationAudio
{
public:
    // 16-bit mono PCM at 16 kHz.
    static constexpr qsizetype kBytesPerSecond = 16000 * 2;

    explicit DictationAudio(std::chrono::seconds limit);

    void clear();
    void append(const QByteArray &chunk);
    bool isComplete() const { return !overflowed_; }
    const QByteArray &bytes() const { return bytes_; }

private:
    const qsizetype limitBytes_;
    QByteArray bytes_;
    bool overflowed_ = false;
};

} // namespace orvane
