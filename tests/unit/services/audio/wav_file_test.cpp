/*
 * Builds small WAV files in memory and checks what the decoder makes of them: the samples on
 * success, the error text on refusal. wav() writes the header, an extra chunk and the samples
 * through the two append helpers, and sampleAt() reads the 16-bit output back. The parameterised
 * test runs one check over several formats, while the plain tests overwrite or cut the bytes of a
 * well-formed file. Those edits count on the exact layout wav() writes, so a change to its chunks
 * moves the offsets they use.
 */
#include "services/audio/wav_file.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

// The defaults describe 16-bit mono at 16 kHz, so a case names only the fields in which it
// differs, in the order declared here.
struct WavSpec
{
    quint16 format = 1;
    quint16 channels = 1;
    quint32 rate = 16000;
    quint16 bits = 16;
};

void appendU16(QByteArray &bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

void appendU32(QByteArray &bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// A WAV file whose every channel carries `frames` samples of the value `level` (in [-1, 1]).
QByteArray wav(const WavSpec &spec, int frames, double level)
{
    QByteArray samples;
    for (int i = 0; i < frames * spec.channels; ++i) {
        switch (spec.bits) {
        // Eight-bit samples are unsigned around 128: level 0.5 gives 128 + 63.5, rounded to 192.
        case 8: samples.append(static_cast<char>(std::lround(128 + level * 127))); break;
        case 16:
            appendU16(samples, static_cast<quint16>(static_cast<qint16>(std::lround(level * 32767))));
            break;
        case 24: {
            // The signed value goes to unsigned before the shifts, and its low three bytes are
            // written lowest first: level 0.5 gives 4194304, stored as 00 00 40.
            const auto value = static_cast<quint32>(static_cast<qint32>(std::lround(level * 8388607)));
            samples.append(static_cast<char>(value & 0xFF));
            samples.append(static_cast<char>((value >> 8) & 0xFF));
            samples.append(static_cast<char>((value >> 16) & 0xFF));
            break;
        }
        default:
            if (spec.format == 3) {
                const float value = static_cast<float>(level);
                quint32 bits = 0;
                // Copying the bits keeps the float's representation, where a cast would turn 0.5
                // into 0.
                std::memcpy(&bits, &value, sizeof bits);
                appendU32(samples, bits);
            } else {
                appendU32(samples,
                          static_cast<quint32>(static_cast<qint32>(std::lround(level * 2147483647.0))));
            }
        }
    }
    QByteArray bytes("RIFF");
    appendU32(bytes, static_cast<quint32>(36 + samples.size()));
    bytes.append("WAVEfmt ");
    appendU32(bytes, 16);
    appendU16(bytes, spec.format);
    appendU16(bytes, spec.channels);
    appendU32(bytes, spec.rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
    appendU32(bytes, spec.rate * spec.channels * spec.bits / 8);
    appendU16(bytes, static_cast<quint16>(spec.channels * spec.bits / 8));
    appendU16(bytes, spec.bits);
    // A chunk the reader must step over, of odd size to exercise the padding.
    bytes.append("LIST");
    appendU32(bytes, 3);
    bytes.append("abc", 3);
    bytes.append('\0');
    bytes.append("data");
    appendU32(bytes, static_cast<quint32>(samples.size()));
    return bytes + samples;
}

qint16 sampleAt(const QByteArray &pcm, qsizetype index)
{
    return qFromLittleEndian<qint16>(pcm.constData() + index * 2);
}

struct ReadCase
{
    const char *name;
    WavSpec spec;
    int frames;
    // Samples at 16 kHz after resampling: 4410 frames at 44100 Hz last 0.1 s, which makes 1600.
    qsizetype expectedSamples;
};

class WavFileReadTest : public testing::TestWithParam<ReadCase>
{
};

TEST_P(WavFileReadTest, GivesMono16kPcmAtTheSameLevel)
{
    const ReadCase &c = GetParam();
    const WavFile::Pcm pcm = WavFile::decode(wav(c.spec, c.frames, 0.5));
    ASSERT_TRUE(pcm.error.isEmpty()) << pcm.error.toStdString();
    EXPECT_EQ(pcm.samples.size() / 2, c.expectedSamples);
    // A step of 97 looks at 17 of 1600 samples; the tolerance of 260 leaves room for one 8-bit
    // step, which is 256 at 16 bits.
    for (qsizetype i = 0; i < pcm.samples.size() / 2; i += 97)
        EXPECT_NEAR(sampleAt(pcm.samples, i), 16384, 260) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavFileReadTest,
    testing::Values(
        ReadCase{"pcm16_16k_mono", {}, 1600, 1600},
        ReadCase{"pcm16_44k_stereo", {.channels = 2, .rate = 44100}, 4410, 1600},
        ReadCase{"pcm8_8k_mono", {.rate = 8000, .bits = 8}, 800, 1600},
        ReadCase{"pcm24_48k_mono", {.rate = 48000, .bits = 24}, 4800, 1600},
        ReadCase{"pcm32_32k_mono", {.rate = 32000, .bits = 32}, 3200, 1600},
        ReadCase{"float32_22k_stereo", {.format = 3, .channels = 2, .rate = 22050, .bits = 32}, 2205, 1600}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WavFileTest, AveragesTheChannels)
{
    // Left at +0.5, right at -0.5: an interleaved stereo file of opposite levels is silence in mono.
    QByteArray file = wav({.channels = 2}, 100, 0.5);
    // The samples end the file, four bytes a frame, so counting back from the end finds them
    // without knowing the header's length.
    const qsizetype dataStart = file.size() - 100 * 4;
    for (int frame = 0; frame < 100; ++frame)
        qToLittleEndian(static_cast<qint16>(-16384), file.data() + dataStart + frame * 4 + 2);
    const WavFile::Pcm pcm = WavFile::decode(file);
    ASSERT_TRUE(pcm.error.isEmpty());
    for (qsizetype i = 0; i < pcm.samples.size() / 2; ++i)
        ASSERT_NEAR(sampleAt(pcm.samples, i), 0, 2);
}

TEST(WavFileTest, RefusesWhatItCannotReadWithAReason)
{
    const QByteArray whole = wav({}, 1600, 0.5);
    QByteArray adpcm = whole;
    adpcm[20] = 2; // the format code: Microsoft ADPCM
    // The cuts follow the layout: 12 bytes stop before the format chunk, 30 stop inside it, and
    // dropping all 3200 sample bytes leaves a data header that promises audio which is not there.
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"text", QByteArray("plain text, not sound"), "RIFF/WAVE header"},
        {"empty", QByteArray(), "RIFF/WAVE header"},
        {"cut in the audio", whole.left(whole.size() - 100), "truncated"},
        {"cut in the header", whole.left(30), "truncated"},
        {"no format", whole.left(12), "no format header"},
        {"cut after the header", whole.left(whole.size() - 3200), "truncated"},
        {"compressed", adpcm, "not read"},
    };
    for (const auto &c : cases) {
        const WavFile::Pcm pcm = WavFile::decode(c.bytes);
        EXPECT_TRUE(pcm.error.contains(QLatin1String(c.reason))) << c.name << ": " << pcm.error.toStdString();
        EXPECT_TRUE(pcm.samples.isEmpty()) << c.name;
    }
}

TEST(WavFileTest, NamesAFileItCannotOpen)
{
    const WavFile::Pcm pcm = WavFile::readPcm16kMono(QStringLiteral("/nonexistent/speech.wav"));
    EXPECT_TRUE(pcm.error.startsWith(QStringLiteral("cannot open /nonexistent/speech.wav")))
        << pcm.error.toStdString();
}

} // namespace
} // namespace orvane
