/*
 * Converts between WAV files and bare 16 kHz mono 16-bit samples. decode() walks the RIFF chunks
 * and keeps the format header; at the first data chunk it checks the format, has monoSamples()
 * average the channels into floating-point values, and has resampledPcm16() bring them to the
 * target rate. The check must come before the samples are read, because the sample code divides by
 * the frame size and does not test for unknown widths. Problems come back as text in the result's
 * error, not as exceptions. encode() goes the other way and puts a header before the samples.
 */
#include "services/audio/wav_file.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace orvane {

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatFloat = 3;
constexpr quint16 kFormatExtensible = 0xFFFE;
constexpr qsizetype kRiffHeaderSize = 12;
constexpr qsizetype kChunkHeaderSize = 8;
constexpr qsizetype kFmtMinimumSize = 16;
// WAVE_FORMAT_EXTENSIBLE keeps the real format code in the first two bytes of its sub-format GUID.
constexpr qsizetype kExtensibleSubFormatOffset = 24;

struct Format
{
    quint16 code = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

// Needs no alignment, but the caller must have checked that the bytes exist.
quint16 u16(const char *at)
{
    return qFromLittleEndian<quint16>(at);
}

quint32 u32(const char *at)
{
    return qFromLittleEndian<quint32>(at);
}

WavFile::Pcm failure(const QString &text)
{
    return {.error = text};
}

// Gives the reason a format is refused, or nothing when it can be read. A sample rate too large
// for an int turns negative in decode() and is refused here as below 1.
std::optional<QString> unsupported(const Format &format)
{
    if (format.channels < 1 || format.sampleRate < 1)
        return QStringLiteral("its format header names no channels or no sample rate");
    if (format.code == kFormatPcm
        && (format.bitsPerSample == 8 || format.bitsPerSample == 16 || format.bitsPerSample == 24
            || format.bitsPerSample == 32))
        return std::nullopt;
    if (format.code == kFormatFloat && format.bitsPerSample == 32)
        return std::nullopt;
    return QStringLiteral("its samples are in a format that is not read (format %1, %2 bits); use "
                          "integer PCM or 32-bit float")
        .arg(format.code)
        .arg(format.bitsPerSample);
}

// One sample as a value in [-1, 1].
double sampleAt(const char *at, const Format &format)
{
    switch (format.bitsPerSample) {
    // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255 becomes
    // about 0.992.
    case 8: return (static_cast<quint8>(*at) - 128) / 128.0;
    case 16: return qFromLittleEndian<qint16>(at) / 32768.0;
    case 24: {
        // Three bytes, placed at the top of a 32-bit word so the sign carries.
        const auto byte = [at](int i) { return static_cast<quint32>(static_cast<quint8>(at[i])); };
        // The bytes 00 00 80 become 0x80000000, the lowest signed value, and so -1.0.
        const auto value = static_cast<qint32>(byte(0) << 8 | byte(1) << 16 | byte(2) << 24);
        return value / 2147483648.0;
    }
    default:
        // Only 32-bit samples get here, since unsupported() lets no other width through, and the
        // format code tells float from integer. Float values are not limited here and may lie
        // outside [-1, 1].
        if (format.code == kFormatFloat) {
            float value = 0;
            const quint32 bits = u32(at);
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        return qFromLittleEndian<qint32>(at) / 2147483648.0;
    }
}

std::vector<double> monoSamples(const char *data, qsizetype size, const Format &format)
{
    const qsizetype bytesPerSample = format.bitsPerSample / 8;
    const qsizetype frameSize = bytesPerSample * format.channels;
    // Whole frames only: 10 bytes of 16-bit stereo give 2 frames of 4 bytes, and the last 2 bytes
    // are dropped.
    const qsizetype frames = size / frameSize;
    std::vector<double> mono(static_cast<size_t>(frames));
    for (qsizetype frame = 0; frame < frames; ++frame) {
        double sum = 0;
        for (int channel = 0; channel < format.channels; ++channel) {
            sum += sampleAt(data + frame * frameSize + channel * bytesPerSample, format);
        }
        mono[static_cast<size_t>(frame)] = sum / format.channels;
    }
    return mono;
}

QByteArray resampledPcm16(const std::vector<double> &mono, int sampleRate)
{
    // Source samples per output sample: 3 at 48 kHz, 0.5 at 8 kHz. The count is rounded down, so 7
    // samples at 48 kHz give 2 outputs, read at positions 0 and 3.
    const double step = static_cast<double>(sampleRate) / WavFile::kSampleRate;
    const auto count = static_cast<qsizetype>(std::floor(static_cast<double>(mono.size()) / step));
    QByteArray pcm(count * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) * step;
        const auto index = static_cast<size_t>(position);
        // The last sample has no neighbour to blend with and is repeated: with 4 samples at 8 kHz,
        // output 7 lies at position 3.5 and takes sample 3 unchanged.
        const double next = index + 1 < mono.size() ? mono[index + 1] : mono[index];
        const double value = mono[index] + (next - mono[index]) * (position - static_cast<double>(index));
        // The upper limit lies one step below 1.0, because 32768 does not fit a qint16: 1.0
        // becomes 32767, 0.5 becomes 16384 and -1.0 becomes -32768.
        const auto sample
            = static_cast<qint16>(std::lround(std::clamp(value, -1.0, 32767.0 / 32768.0) * 32768));
        qToLittleEndian(sample, pcm.data() + i * 2);
    }
    return pcm;
}

} // namespace

WavFile::Pcm WavFile::readPcm16kMono(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    Pcm pcm = decode(file.readAll());
    // Both texts go in with one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    if (!pcm.error.isEmpty())
        pcm.error = QStringLiteral("%1 is not a readable WAV file: %2").arg(path, pcm.error);
    return pcm;
}

WavFile::Pcm WavFile::decode(const QByteArray &bytes)
{
    if (bytes.size() < kRiffHeaderSize || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return failure(QStringLiteral("it does not start with a RIFF/WAVE header"));

    std::optional<Format> format;
    qsizetype offset = kRiffHeaderSize;
    while (offset + kChunkHeaderSize <= bytes.size()) {
        const char *header = bytes.constData() + offset;
        const QByteArray id(header, 4);
        const qsizetype size = u32(header + 4);
        const qsizetype body = offset + kChunkHeaderSize;
        // Guards the reads of the chunk below. The loop condition keeps body within the file, so
        // the difference cannot be negative.
        if (size > bytes.size() - body)
            return failure(QStringLiteral("it is truncated: its '%1' chunk is cut short")
                               .arg(QString::fromLatin1(id).trimmed()));
        const char *data = bytes.constData() + body;
        if (id == "fmt ") {
            if (size < kFmtMinimumSize)
                return failure(QStringLiteral("its format header is too short"));
            // The fields at offsets 8 to 13 are skipped; monoSamples() works out the frame size
            // from channels and bits.
            format = Format{.code = u16(data),
                            .channels = u16(data + 2),
                            .sampleRate = static_cast<int>(u32(data + 4)),
                            .bitsPerSample = u16(data + 14)};
            // A header too short to hold the sub-format keeps the extensible code, which
            // unsupported() then refuses.
            if (format->code == kFormatExtensible && size >= kExtensibleSubFormatOffset + 2)
                format->code = u16(data + kExtensibleSubFormatOffset);
        } else if (id == "data") {
            if (!format)
                return failure(QStringLiteral("its audio comes before its format header"));
            if (const auto problem = unsupported(*format))
                return failure(*problem);
            // The first data chunk ends the walk; an empty one gives empty samples and no error.
            return {.samples = resampledPcm16(monoSamples(data, size, *format), format->sampleRate)};
        }
        // Chunks are padded to an even size.
        offset = body + size + (size % 2);
    }
    return failure(format ? QStringLiteral("it is truncated: it has no audio data")
                          : QStringLiteral("it has no format header"));
}

QByteArray WavFile::encode(const QByteArray &samples)
{
    constexpr quint16 kChannels = 1;
    constexpr quint16 kBitsPerSample = 16;
    constexpr quint16 kBlockAlign = kChannels * kBitsPerSample / 8;
    constexpr qsizetype kHeaderSize = kRiffHeaderSize + kChunkHeaderSize + kFmtMinimumSize + kChunkHeaderSize;
    QByteArray file(kHeaderSize, '\0');
    char *at = file.data();
    const auto put = [&at](const char *text) {
        std::memcpy(at, text, 4);
        at += 4;
    };
    const auto put16 = [&at](quint16 value) {
        qToLittleEndian(value, at);
        at += 2;
    };
    const auto put32 = [&at](quint32 value) {
        qToLittleEndian(value, at);
        at += 4;
    };
    put("RIFF");
    // This size leaves out the first 8 of the 44 header bytes: one second of audio, 32000 bytes,
    // gives 32036.
    put32(static_cast<quint32>(kHeaderSize - kChunkHeaderSize + samples.size()));
    put("WAVE");
    put("fmt ");
    put32(kFmtMinimumSize);
    put16(kFormatPcm);
    put16(kChannels);
    put32(kSampleRate);
    put32(kSampleRate * kBlockAlign);
    put16(kBlockAlign);
    put16(kBitsPerSample);
    put("data");
    put32(static_cast<quint32>(samples.size()));
    // Appended last, because growing the array may move it and leave `at` pointing into old
    // memory.
    file.append(samples);
    return file;
}

} // namespace orvane
