// The offline recognizer's model release, as a timed scenario. Each memory figure comes from a child
// process of this program of its own, so that one engine's memory never counts in another's figure:
//   cloud idle          RSS with the streaming client built and idle (no connection made)
//   offline loaded      RSS after one dictation with the offline recognizer, model loaded
//   offline released    RSS of the same process once the idle period has released the model (the app
//                       waits 10 minutes; here the period is 1 s)
// and the dictation latencies, audio given at the pace it is spoken:
//   start -> first guess    from startStreaming to the first interim result
//   end of audio -> final   from the last chunk (stopStreaming called there) to the last final
// each for the first dictation after a release (the model loads while the audio waits) and for one with
// the model loaded. Target: offline released within 15 MB of cloud idle.
#include "services/stt/deepgram_stt_service.h"
#include "services/stt/local/local_stt_service.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"
#include "support/synthesised_speech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

namespace {

using namespace orvane;
using namespace std::chrono_literals;

constexpr qsizetype kChunkBytes = 3200; // 100 ms
constexpr long kTargetKb = 15 * 1024;

long rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression line(QStringLiteral("VmRSS:\\s+(\\d+)"));
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toLong();
}

struct Latency
{
    double firstGuessMs = -1;
    double finalMs = -1;
};

// One dictation of `speech` at the pace it is spoken.
Latency dictate(SttService &stt, const QByteArray &speech)
{
    Latency latency;
    QElapsedTimer clock;
    clock.start();
    qint64 endOfAudio = 0;
    const auto stream = stt.startStreaming(std::nullopt, QStringLiteral("en"));
    QObject::connect(stream.get(), &SttResultStream::result, stream.get(), [&](const SttResult &result) {
        const double at = double(clock.nsecsElapsed()) / 1e6;
        if (!result.isFinal && latency.firstGuessMs < 0)
            latency.firstGuessMs = at;
        if (result.isFinal)
            latency.finalMs = at - double(endOfAudio) / 1e6;
    });
    for (qsizetype offset = 0, n = 0; offset < speech.size(); offset += kChunkBytes, ++n) {
        test::waitUntil([&] { return clock.elapsed() >= n * 100; });
        stt.addAudioData(speech.mid(offset, kChunkBytes));
    }
    endOfAudio = clock.nsecsElapsed();
    test::runToEnd(stt.stopStreaming(), 30s);
    return latency;
}

int cloudIdle()
{
    auto stt = std::make_shared<DeepgramSttService>(DeepgramSttService::Options{
        .apiKey = QStringLiteral("bench-key"),
        .logger = std::make_shared<test::RecordingLogger>(),
        .serviceUrl = QStringLiteral("ws://127.0.0.1:9"),
        .clock = std::make_shared<SystemClock>(),
    });
    test::spinFor(1s);
    std::printf("%ld\n", rssKb());
    return 0;
}

int offlineRelease()
{
    const QByteArray speech
        = test::synthesiseSpeech(QStringLiteral("Please send me the report by the end of the day."));
    if (speech.isEmpty())
        return std::fputs("flite and sox make the speech\n", stderr), 1;
    auto logger = std::make_shared<test::RecordingLogger>();
    LocalSttService::Options options{.logger = logger};
    options.timeouts.finishAtLeast = options.timeouts.finish = 30s;
    options.timeouts.releaseAfterIdle = 1s;
    LocalSttService stt(options);
    const auto released
        = [&] { return !logger->entries.filter(QStringLiteral("recognizer released")).isEmpty(); };

    dictate(stt, speech);
    const long loaded = rssKb();
    if (!test::waitUntil(released, 10s))
        return std::fputs("the model was not released\n", stderr), 1;
    test::spinFor(200ms);
    const long afterRelease = rssKb();
    const Latency cold = dictate(stt, speech);
    const Latency warm = dictate(stt, speech);
    std::printf("%ld %ld %.1f %.1f %.1f %.1f\n", loaded, afterRelease, cold.firstGuessMs, cold.finalMs,
                warm.firstGuessMs, warm.finalMs);
    test::runToEnd(stt.dispose());
    return 0;
}

QStringList child(const QString &scenario)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {scenario});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(scenario), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() > 1 && arguments[1] == QLatin1String("cloud"))
        return cloudIdle();
    if (arguments.size() > 1 && arguments[1] == QLatin1String("offline"))
        return offlineRelease();

    const QStringList cloud = child(QStringLiteral("cloud"));
    const QStringList offline = child(QStringLiteral("offline"));
    if (cloud.size() != 1 || offline.size() != 6)
        return 1;
    const long cloudKb = cloud[0].trimmed().toLong();
    const long releasedKb = offline[1].toLong();
    std::printf("idle RSS: cloud engine %ld kB, offline engine loaded %ld kB, released %ld kB "
                "(released - cloud %+ld kB, target within %ld kB: %s)\n",
                cloudKb, offline[0].toLong(), releasedKb, releasedKb - cloudKb, kTargetKb,
                releasedKb - cloudKb <= kTargetKb ? "met" : "MISSED");
    std::printf("first dictation after a release: start -> first guess %s ms, end of audio -> final %s ms\n",
                qPrintable(offline[2]), qPrintable(offline[3]));
    std::printf("dictation with the model loaded:  start -> first guess %s ms, end of audio -> final %s ms\n",
                qPrintable(offline[4]), qPrintable(offline[5].trimmed()));
    return 0;
}
