// Offline recognizer figures, a timed scenario over 12 dictation sentences spoken by three flite voices
// (made at run time in a temporary folder, resampled by sox to 16 kHz mono with 300 ms of silence on each
// side). Each sentence is fed through the SttService interface in 100 ms chunks at the pace it would be
// spoken, then the dictation is stopped. Prints per sentence and overall:
//   WER      word error rate of the finals against the sentence (case and punctuation ignored)
//   RTF      CPU time of the process while the sentence was fed and stopped / the audio's duration
//   latency  from the last chunk (the end of the audio) to the last final, with stopStreaming called there
//   RSS      resident memory before and after the model was loaded
#include "services/stt/local/local_stt_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace orvane;

struct Sentence
{
    const char *voice;
    const char *text;
};

// Everyday dictation: messages, notes, to-dos. Not used to tune anything.
const Sentence kSentences[] = {
    {"slt", "Please send me the report by the end of the day."},
    {"rms", "I will call you back after the meeting tomorrow morning."},
    {"awb", "The weather is nice today so we could have lunch outside."},
    {"slt", "Remind me to buy milk and bread on the way home."},
    {"rms", "Thank you for your help with the project last week."},
    {"awb", "Can we move our appointment to next Tuesday at three."},
    {"slt", "The new version of the application is ready for testing."},
    {"rms", "Let me know if you have any questions about the budget."},
    {"awb", "We need to book a hotel room for the conference in June."},
    {"slt", "I think the second option is better for the team."},
    {"rms", "Please add the phone number to the contact list."},
    {"awb", "The train was late again so I missed the first call."},
};

constexpr int kBytesPerSecond = 16000 * 2;
constexpr int kChunkBytes = kBytesPerSecond / 10;

class NoLogger final : public AppLogger
{
public:
    void debug(const QString &) override { }
    void info(const QString &) override { }
    void warning(const QString &m, const std::optional<QString> &, const std::optional<QString> &) override
    {
        std::fprintf(stderr, "warning: %s\n", qPrintable(m));
    }
    void error(const QString &m, const std::optional<QString> &e, const std::optional<QString> &) override
    {
        std::fprintf(stderr, "error: %s %s\n", qPrintable(m), qPrintable(e.value_or(QString())));
    }
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("VmRSS:\\s+(\\d+)"));
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toLong();
}

QStringList words(const QString &text)
{
    static const QRegularExpression notWord(QStringLiteral("[^a-z' ]"));
    return text.toLower().remove(notWord).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Word-level edit distance.
int wordErrors(const QStringList &reference, const QStringList &hypothesis)
{
    std::vector<int> row(static_cast<std::size_t>(hypothesis.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= reference.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= hypothesis.size(); ++j) {
            const int above = row[static_cast<std::size_t>(j)];
            const int substitution = diagonal + (reference[i - 1] == hypothesis[j - 1] ? 0 : 1);
            row[static_cast<std::size_t>(j)]
                = std::min({substitution, above + 1, row[static_cast<std::size_t>(j - 1)] + 1});
            diagonal = above;
        }
    }
    return row.back();
}

bool spinUntil(const std::function<bool()> &done, int limitMs)
{
    // Sleeps between events (a 2 ms wake-up), so the main thread's CPU time stays out of the RTF.
    QTimer wake;
    wake.start(2);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

bool runTask(QCoro::Task<> task, int limitMs)
{
    bool finished = false;
    [[maybe_unused]] auto running = [](QCoro::Task<> inner, bool &flag) -> QCoro::Task<> {
        co_await std::move(inner);
        flag = true;
    }(std::move(task), finished);
    return spinUntil([&] { return finished; }, limitMs);
}

QByteArray synthesise(const QDir &dir, int index, const Sentence &sentence)
{
    const QString wav = dir.filePath(QStringLiteral("%1.wav").arg(index));
    const QString raw = dir.filePath(QStringLiteral("%1.raw").arg(index));
    QProcess::execute(QStringLiteral("flite"),
                      {QStringLiteral("-voice"), QString::fromLatin1(sentence.voice), QStringLiteral("-t"),
                       QString::fromLatin1(sentence.text), QStringLiteral("-o"), wav});
    QProcess::execute(QStringLiteral("sox"),
                      {wav, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
                       QStringLiteral("16000"), QStringLiteral("-c"), QStringLiteral("1"),
                       QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-e"),
                       QStringLiteral("signed-integer"), QStringLiteral("-L"), raw, QStringLiteral("pad"),
                       QStringLiteral("0.3"), QStringLiteral("0.3")});
    QFile file(raw);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto logger = std::make_shared<NoLogger>();

    const long rssBefore = rssKb();
    LocalSttService service(LocalSttService::Options{.logger = logger});
    QElapsedTimer loading;
    loading.start();
    if (!runTask(service.warmUp(std::nullopt, QStringLiteral("en")), 60000))
        return 1;
    const long rssLoaded = rssKb();
    std::printf("model load %lld ms, RSS %ld kB before, %ld kB loaded (decoder %ld kB)\n",
                static_cast<long long>(loading.elapsed()), rssBefore, rssLoaded, rssLoaded - rssBefore);

    int errors = 0;
    int referenceWords = 0;
    double cpuTotal = 0;
    double audioTotal = 0;
    std::vector<double> latencies;
    std::vector<double> rtfs;
    int index = 0;
    for (const Sentence &sentence : kSentences) {
        const QByteArray audio = synthesise(QDir(dir.path()), index++, sentence);
        if (audio.isEmpty()) {
            std::fprintf(stderr, "could not make speech with flite and sox\n");
            return 1;
        }
        const double seconds = static_cast<double>(audio.size()) / kBytesPerSecond;
        QStringList finals;
        int interims = 0;
        QElapsedTimer clock;
        clock.start();
        qint64 lastFinalAt = 0;
        auto stream = service.startStreaming(std::nullopt, QStringLiteral("en"));
        QObject::connect(stream.get(), &SttResultStream::result, [&](const SttResult &result) {
            if (!result.isFinal) {
                ++interims;
                return;
            }
            finals << result.transcript;
            lastFinalAt = clock.nsecsElapsed();
        });
        const double cpuStart = cpuSeconds();
        // Real-time pace: chunk n is given when n × 100 ms of wall time have passed.
        for (qsizetype offset = 0, n = 0; offset < audio.size(); offset += kChunkBytes, ++n) {
            spinUntil([&] { return clock.elapsed() >= n * 100; }, 1000);
            service.addAudioData(audio.mid(offset, kChunkBytes));
        }
        spinUntil([&] { return clock.elapsed() >= static_cast<qint64>(seconds * 1000); }, 1000);
        const qint64 endOfAudio = clock.nsecsElapsed();
        runTask(service.stopStreaming(), 10000);
        const double cpu = cpuSeconds() - cpuStart;
        const double latency = static_cast<double>(std::max<qint64>(lastFinalAt - endOfAudio, 0)) / 1e6;

        const QStringList reference = words(QString::fromLatin1(sentence.text));
        const QStringList hypothesis = words(finals.join(QLatin1Char(' ')));
        const int wrong = wordErrors(reference, hypothesis);
        errors += wrong;
        referenceWords += static_cast<int>(reference.size());
        cpuTotal += cpu;
        audioTotal += seconds;
        latencies.push_back(latency);
        rtfs.push_back(cpu / seconds);
        std::printf("%-3s WER %5.1f %%  RTF %.2f  latency %4.0f ms  interims %2d  \"%s\"\n", sentence.voice,
                    100.0 * wrong / static_cast<double>(reference.size()), cpu / seconds, latency, interims,
                    qPrintable(finals.join(QStringLiteral(" | "))));
    }
    std::printf("overall: WER %.1f %% (%d errors / %d words), RTF %.2f (median %.2f), final latency median "
                "%.0f ms (max %.0f ms), RSS %ld kB\n",
                100.0 * errors / referenceWords, errors, referenceWords, cpuTotal / audioTotal, median(rtfs),
                median(latencies), *std::max_element(latencies.begin(), latencies.end()), rssKb());
    runTask(service.dispose(), 10000);
    return 0;
}
