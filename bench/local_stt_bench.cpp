// Offline recognizer figures, a timed scenario over two sets of recordings:
//   human      every recording of Debian's pocketsphinx-testdata that has a transcript (LibriVox sentences
//              and card calls, read by people); these decide
//   synthetic  12 dictation sentences spoken by three flite voices (made at run time, resampled by sox to
//              16 kHz mono with 300 ms of silence on each side), kept beside them
// Each recording is given to the recognizer through the SttService interface in 100 ms chunks, then the
// dictation is stopped, two ways: as live dictations in one sitting (real time, the microphone's pace, one
// recognizer for the whole set) and as `orvane transcribe` runs (twice real time, a recognizer loaded
// afresh for each recording, its loading not timed). Last, the human recordings one after another as one long
// live dictation, the case where a pause ends a final. Prints per recording and per set and pace:
//   WER     word error rate of the finals against the transcript (case and punctuation ignored; written
//           forms such as "mr" counted as the spoken word)
//   RTF     CPU time of the process while the recording was fed and stopped / the audio's duration
//   final   from the stop (at the end of the audio) to the last final, in ms and as a share of the
//           audio's length (the recognizer may take up to 0.3 of it before the live result stands in)
//   RSS     resident memory before the model was loaded and with it loaded
#include "services/audio/wav_file.h"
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

const QString kTestData = QStringLiteral("/usr/share/pocketsphinx/test/data");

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

// Written forms the recognizer's dictionary uses, as they are spoken.
const std::pair<const char *, const char *> kSpokenForms[]
    = {{"mr", "mister"}, {"mrs", "missus"}, {"dr", "doctor"}, {"st", "saint"}};

constexpr int kBytesPerSecond = 16000 * 2;
constexpr int kChunkBytes = kBytesPerSecond / 10;

struct Recording
{
    QString name;
    QByteArray pcm;
    QString transcript;

    double seconds() const { return static_cast<double>(pcm.size()) / kBytesPerSecond; }
};

// How fast the chunks come (every 100 ms of audio after this much wall time), and whether each
// recording gets a recognizer of its own.
struct Pace
{
    const char *name;
    int chunkIntervalMs;
    bool freshRecognizer;
};
const Pace kLive{"live", 100, false};
const Pace kTranscribe{"transcribe", 50, true};

struct Outcome
{
    int errors = 0;
    int words = 0;
    double seconds = 0;
    double cpu = 0;
    double finalMs = 0;
};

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
    QStringList found = text.toLower().remove(notWord).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : found) {
        for (const auto &[written, spoken] : kSpokenForms) {
            if (word == QLatin1String(written))
                word = QString::fromLatin1(spoken);
        }
    }
    return found;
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

// The recordings listed in `transcriptFile` ("<s> words </s> (id)" per line), each `id`.wav beside it.
QList<Recording> transcribedRecordings(const QString &transcriptFile)
{
    QFile file(transcriptFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression line(QStringLiteral("^<s>(.*)</s>\\s*\\((\\S+)\\)$"));
    QList<Recording> recordings;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(raw).trimmed());
        if (!match.hasMatch())
            continue;
        const QString path
            = QFileInfo(transcriptFile).dir().filePath(match.captured(2) + QStringLiteral(".wav"));
        const WavFile::Pcm pcm = WavFile::readPcm16kMono(path);
        if (!pcm.error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(pcm.error));
            return {};
        }
        recordings.append({match.captured(2), pcm.samples, match.captured(1).simplified()});
    }
    return recordings;
}

QList<Recording> humanRecordings()
{
    const QList<Recording> librivox
        = transcribedRecordings(kTestData + QStringLiteral("/librivox/transcription"));
    const QList<Recording> cards
        = transcribedRecordings(kTestData + QStringLiteral("/cards/cards.transcription"));
    if (librivox.isEmpty() || cards.isEmpty())
        return {};
    return librivox + cards;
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

QList<Recording> syntheticRecordings(const QDir &dir)
{
    QList<Recording> recordings;
    int index = 0;
    for (const Sentence &sentence : kSentences) {
        const QByteArray pcm = synthesise(dir, index++, sentence);
        if (pcm.isEmpty())
            return {};
        recordings.append({QString::fromLatin1(sentence.voice), pcm, QString::fromLatin1(sentence.text)});
    }
    return recordings;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

Outcome dictate(LocalSttService &service, const Recording &recording, const Pace &pace)
{
    QStringList finals;
    QElapsedTimer clock;
    clock.start();
    qint64 lastFinalAt = 0;
    auto stream = service.startStreaming(std::nullopt, QStringLiteral("en"));
    QObject::connect(stream.get(), &SttResultStream::result, [&](const SttResult &result) {
        if (!result.isFinal)
            return;
        finals << result.transcript;
        lastFinalAt = clock.nsecsElapsed();
    });
    const double cpuStart = cpuSeconds();
    // Chunk n is given when n chunk intervals of wall time have passed.
    for (qsizetype offset = 0, n = 0; offset < recording.pcm.size(); offset += kChunkBytes, ++n) {
        spinUntil([&] { return clock.elapsed() >= n * pace.chunkIntervalMs; }, 1000);
        service.addAudioData(recording.pcm.mid(offset, kChunkBytes));
    }
    const auto chunks = (recording.pcm.size() + kChunkBytes - 1) / kChunkBytes;
    spinUntil([&] { return clock.elapsed() >= chunks * pace.chunkIntervalMs; }, 1000);
    const qint64 stoppedAt = clock.nsecsElapsed();
    runTask(service.stopStreaming(), 60000);

    const QStringList reference = words(recording.transcript);
    const QStringList hypothesis = words(finals.join(QLatin1Char(' ')));
    const Outcome outcome{.errors = wordErrors(reference, hypothesis),
                          .words = static_cast<int>(reference.size()),
                          .seconds = recording.seconds(),
                          .cpu = cpuSeconds() - cpuStart,
                          .finalMs = static_cast<double>(std::max<qint64>(lastFinalAt - stoppedAt, 0)) / 1e6};
    std::printf("  %-40s WER %5.1f %%  RTF %.2f  final %4.0f ms  \"%s\"\n", qPrintable(recording.name),
                100.0 * outcome.errors / outcome.words, outcome.cpu / outcome.seconds, outcome.finalMs,
                qPrintable(finals.join(QStringLiteral(" | "))));
    return outcome;
}

std::unique_ptr<LocalSttService> loadedRecognizer(const LocalSttService::Options &options)
{
    auto service = std::make_unique<LocalSttService>(options);
    if (!runTask(service->warmUp(std::nullopt, QStringLiteral("en")), 60000))
        return nullptr;
    return service;
}

void dictateAll(const LocalSttService::Options &options, const char *set, const QList<Recording> &recordings,
                const Pace &pace)
{
    std::printf("%s, %s:\n", set, pace.name);
    int errors = 0;
    int words = 0;
    double cpu = 0;
    double seconds = 0;
    std::vector<double> finalMs;
    std::vector<double> finalShares;
    std::unique_ptr<LocalSttService> service;
    for (const Recording &recording : recordings) {
        if (!service || pace.freshRecognizer)
            service = loadedRecognizer(options);
        if (!service) {
            std::fprintf(stderr, "the offline recognizer did not load\n");
            return;
        }
        const Outcome outcome = dictate(*service, recording, pace);
        errors += outcome.errors;
        words += outcome.words;
        cpu += outcome.cpu;
        seconds += outcome.seconds;
        finalMs.push_back(outcome.finalMs);
        finalShares.push_back(outcome.finalMs / 1000.0 / outcome.seconds);
    }
    std::printf("%s, %s: WER %.1f %% (%d errors / %d words), RTF %.2f, final after the stop median %.0f ms "
                "(max %.0f ms), at most %.3f of the audio's length\n\n",
                set, pace.name, 100.0 * errors / words, errors, words, cpu / seconds, median(finalMs),
                *std::max_element(finalMs.begin(), finalMs.end()),
                *std::max_element(finalShares.begin(), finalShares.end()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto logger = std::make_shared<NoLogger>();

    const QList<Recording> human = humanRecordings();
    if (human.isEmpty()) {
        std::fprintf(stderr, "no recordings in %s (the pocketsphinx-testdata package has them)\n",
                     qPrintable(kTestData));
        return 1;
    }
    const QList<Recording> synthetic = syntheticRecordings(QDir(dir.path()));
    if (synthetic.isEmpty()) {
        std::fprintf(stderr, "could not make speech with flite and sox\n");
        return 1;
    }

    const LocalSttService::Options options{.logger = logger};

    const long rssBefore = rssKb();
    QElapsedTimer loading;
    loading.start();
    if (std::unique_ptr<LocalSttService> first = loadedRecognizer(options))
        std::printf("model load %lld ms, RSS %ld kB before, %ld kB with the model loaded\n\n",
                    static_cast<long long>(loading.elapsed()), rssBefore, rssKb());
    else
        return 1;

    for (const Pace &pace : {kLive, kTranscribe})
        dictateAll(options, "human", human, pace);
    for (const Pace &pace : {kLive, kTranscribe})
        dictateAll(options, "synthetic", synthetic, pace);

    Recording joined{.name = QStringLiteral("all human recordings in one"), .pcm = {}, .transcript = {}};
    for (const Recording &recording : human) {
        joined.pcm += recording.pcm;
        joined.transcript += recording.transcript + QLatin1Char(' ');
    }
    dictateAll(options, "human, one long dictation", {joined}, kLive);
    return 0;
}
