#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// A WAV file read into what the recognizers take: 16-bit little-endian PCM, 16 kHz, mono. Integer PCM of
// 8 to 32 bits and 32-bit float are read at any rate and channel count; channels are averaged and the
// rate converted by linear interpolation.
class WavFile
{
public:
    struct Pcm
    {
        QByteArray samples{};
        // Why the file could not be read, in words for the person who named it; empty on success.
        QString error{};
    };

    static constexpr int kSampleRate = 16000;

    static Pcm readPcm16kMono(const QString &path);
    // The same for the bytes of a whole file.
    static Pcm decode(const QByteArray &bytes);
    // A whole file holding `samples` (16-bit little-endian PCM, 16 kHz, mono), as decode() reads it.
    static QByteArray encode(const QByteArray &samples);
};

} // namespace orvane
