// The offline recognizer through the SttService interface, on the real English model with speech made
// by flite.
#include "local_stt_fixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

class LocalSttServiceTest : public LocalSttFixture
{
protected:
    // Runs one dictation of `audio` and returns what its stream delivered.
    StreamEvents dictate(const QByteArray &audio, const QString &language = QStringLiteral("en"),
                         std::optional<QStringList> vocabulary = std::nullopt)
    {
        StreamEvents events;
        const auto stream = service->startStreaming(std::move(vocabulary), language);
        events.listenTo(*stream);
        feed(audio);
        EXPECT_EQ(runToEnd(service->stopStreaming(), 30s), std::nullopt);
        return events;
    }
};

TEST_F(LocalSttServiceTest, RecognisesSpeechWithGuessesFirstAndTheLastFinalBeforeTheStreamCloses)
{
    make();
    const StreamEvents events = dictate(speech());

    const QStringList finals = events.withPrefix(QStringLiteral("final: "));
    ASSERT_FALSE(finals.isEmpty()) << events.events.join('\n').toStdString();
    const QString text = finals.join(' ');
    for (const char *word : {"send", "report", "end", "day"})
        EXPECT_TRUE(text.contains(QLatin1String(word), Qt::CaseInsensitive))
            << word << " in " << text.toStdString();
    // The sentence ends without a pause, so its words come as the final that stop delivers.
    EXPECT_TRUE(text.at(0).isUpper()) << text.toStdString();
    EXPECT_FALSE(events.withPrefix(QStringLiteral("interim: ")).isEmpty());
    EXPECT_TRUE(events.events.first().startsWith(QStringLiteral("interim: ")));
    EXPECT_EQ(events.events.last(), QStringLiteral("done"));
    EXPECT_TRUE(events.withPrefix(QStringLiteral("error: ")).isEmpty());

    // Consecutive guesses are never the same text.
    const QStringList guesses = events.withPrefix(QStringLiteral("interim: "));
    EXPECT_EQ(std::adjacent_find(guesses.begin(), guesses.end()), guesses.end());
}

TEST_F(LocalSttServiceTest, APauseEndsAFinalAndTheNextWordsStartAnother)
{
    make();
    const QByteArray pause(16000 * 2, '\0'); // one second of silence
    const QByteArray second
        = synthesiseSpeech(QStringLiteral("I think the second option is better for the team."));
    const StreamEvents events = dictate(speech() + pause + second);

    const QStringList finals = events.withPrefix(QStringLiteral("final: "));
    ASSERT_EQ(finals.size(), 2) << events.events.join('\n').toStdString();
    EXPECT_TRUE(finals[0].contains(QLatin1String("report"))) << finals[0].toStdString();
    EXPECT_TRUE(finals[1].contains(QLatin1String("option"))) << finals[1].toStdString();
    EXPECT_TRUE(finals[1].at(0).isUpper());
}

// A final the decoder cannot deliver within its share of the dictation's length: the latest guess is
// the final, with one log line, and the stream still closes.
TEST_F(LocalSttServiceTest, AFinalLaterThanItsBoundIsTheLiveResult)
{
    using namespace std::chrono_literals;
    service = std::make_unique<LocalSttService>(
        LocalSttService::Options{.logger = logger, .timeouts = {.finishAtLeast = 0ms, .finish = 0ms}});
    StreamEvents events;
    events.listenTo(*service->startStreaming(std::nullopt, QStringLiteral("en")));
    for (int i = 0; i < 4; ++i)
        feed(speech());
    ASSERT_TRUE(waitUntil([&] { return !events.withPrefix(QStringLiteral("interim: ")).isEmpty(); }, 30s));
    EXPECT_EQ(runToEnd(service->stopStreaming(), 5s), std::nullopt);

    ASSERT_GE(events.events.size(), 3) << events.events.join('\n').toStdString();
    EXPECT_EQ(events.events.last(), QStringLiteral("done"));
    const QString final = events.events[events.events.size() - 2];
    const QString lastGuess = events.events[events.events.size() - 3];
    ASSERT_TRUE(final.startsWith(QStringLiteral("final: "))) << final.toStdString();
    EXPECT_EQ(final.mid(7), lastGuess.mid(9));
    EXPECT_EQ(logger->withLevel(QStringLiteral("WARN")),
              QStringList(QStringLiteral("WARN STT: offline recognizer did not finish within 0 ms — the live "
                                         "result is the final")));
}

// A new recognizer hears its first words through the model's guess of the microphone; these sentences
// came out as "...showing list of toast and goal" and "We need to become motel room..." that way. Its
// first dictation is as good as the ones after it: once heard, it is decoded again with the microphone
// learned.
TEST_F(LocalSttServiceTest, TheFirstDictationOfANewRecognizerIsHeardAsWellAsTheNext)
{
    const char *const sentences[] = {
        "The train was late again so I missed the first call.",
        "We need to book a hotel room for the conference in June.",
    };
    for (const char *sentence : sentences) {
        SCOPED_TRACE(sentence);
        const QByteArray audio = synthesiseSpeech(QString::fromLatin1(sentence), QStringLiteral("awb"));
        ASSERT_FALSE(audio.isEmpty());
        make();
        const QString heard = dictate(audio).withPrefix(QStringLiteral("final: ")).join(' ');
        EXPECT_EQ(heard.toLower().toStdString(),
                  QString::fromLatin1(sentence).toLower().remove(QLatin1Char('.')).toStdString());
    }
}

TEST_F(LocalSttServiceTest, SilenceGivesNoResultAndStillClosesTheStream)
{
    make();
    const StreamEvents events = dictate(QByteArray(16000 * 2, '\0'));
    EXPECT_EQ(events.events, QStringList({QStringLiteral("done")}));
}

TEST_F(LocalSttServiceTest, WarmUpLoadsTheModelOnceAheadOfTheDictation)
{
    make();
    EXPECT_EQ(runToEnd(service->warmUp(std::nullopt, QStringLiteral("en")), 60s), std::nullopt);
    const auto loaded
        = [this] { return logger->entries.filter(QStringLiteral("offline recognizer loaded")).size(); };
    EXPECT_EQ(loaded(), 1);

    EXPECT_EQ(runToEnd(service->warmUp(std::nullopt, QStringLiteral("en")), 1s), std::nullopt);
    const StreamEvents events = dictate(speech());
    EXPECT_FALSE(events.withPrefix(QStringLiteral("final: ")).isEmpty());
    EXPECT_EQ(loaded(), 1);
}

TEST_F(LocalSttServiceTest, TheModelIsReleasedWhenIdleAndTheNextDictationStillGetsEveryWord)
{
    LocalSttService::Options options;
    options.timeouts.releaseAfterIdle = 200ms;
    make(options);
    const auto count
        = [this](const char *what) { return logger->entries.filter(QLatin1String(what)).size(); };
    const QString first = dictate(speech()).withPrefix(QStringLiteral("final: ")).join(' ');
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return count("offline recognizer released") == 1; }, 5s));
    EXPECT_EQ(count("offline recognizer loaded"), 1);

    // The model loads again while the audio waits in the recognizer's queue: nothing is lost.
    const QString second = dictate(speech()).withPrefix(QStringLiteral("final: ")).join(' ');
    EXPECT_EQ(second, first);
    EXPECT_EQ(count("offline recognizer loaded"), 2);

    // Dictations closer together than the idle period keep the model.
    options.timeouts.releaseAfterIdle = 60s;
    make(options);
    dictate(speech());
    dictate(speech());
    spinFor(300ms);
    EXPECT_EQ(count("offline recognizer loaded"), 3);
    EXPECT_EQ(count("offline recognizer released"), 1);
}

TEST_F(LocalSttServiceTest, VocabularyTermsAreTaughtAndUnpronounceableOnesSkippedWithOneLogLine)
{
    make();
    const QStringList vocabulary{QStringLiteral("Orvane"), QStringLiteral("東京"), QStringLiteral("C++"),
                                 QStringLiteral("report")};
    dictate(speech(), QStringLiteral("en"), vocabulary);
    // The same vocabulary again: nothing is reported twice.
    dictate(speech(), QStringLiteral("en"), vocabulary);

    const QStringList warnings = logger->withLevel(QStringLiteral("WARN"));
    EXPECT_EQ(warnings.filter(QStringLiteral("skipped vocabulary term")).size(), 2)
        << warnings.join('\n').toStdString();
    EXPECT_EQ(warnings.filter(QStringLiteral("\"東京\"")).size(), 1);
    EXPECT_EQ(warnings.filter(QStringLiteral("\"C++\"")).size(), 1);
}

// Words of the user's dictionary that the language model does not know come out whole, every word of
// a term of several, in the user's spelling. Without the phrase taught as a whole, "Zyxqorp Labs" came
// out as "zyxqorp landis": the first word found, the second guessed from the language model.
TEST_F(LocalSttServiceTest, DictionaryTermsComeOutWholeInTheUsersSpelling)
{
    struct Case
    {
        const char *sentence;
        const char *term;
    };
    const Case cases[] = {
        {"I work at Zyxqorp Labs.", "Zyxqorp Labs"},
        {"Please send the report to Zyxqorp Labs today.", "Zyxqorp Labs"},
        {"Deploy it on Kubernetes tonight.", "Kubernetes"},
        {"Open the Grafana dashboard before the meeting.", "Grafana"},
    };
    // One dictionary, as the user keeps it, for every dictation.
    QStringList dictionary;
    for (const Case &c : cases)
        dictionary << QString::fromLatin1(c.term);
    dictionary.removeDuplicates();
    make();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sentence);
        const QByteArray audio = synthesiseSpeech(QString::fromLatin1(c.sentence));
        ASSERT_FALSE(audio.isEmpty());
        const StreamEvents events = dictate(audio, QStringLiteral("en"), dictionary);

        const QString text = events.withPrefix(QStringLiteral("final: ")).join(' ');
        EXPECT_TRUE(text.contains(QLatin1String(c.term))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('_'))) << text.toStdString();
    }
}

TEST_F(LocalSttServiceTest, AnotherLanguageIsWarnedAboutOnceAndTranscribedInEnglish)
{
    make();
    const StreamEvents first = dictate(speech(), QStringLiteral("de"));
    dictate(speech(), QStringLiteral("fr"));
    dictate(speech(), QStringLiteral("en-GB"));

    EXPECT_EQ(
        logger->withLevel(QStringLiteral("WARN")),
        QStringList({QStringLiteral("WARN STT: the offline recognizer has only an English model; \"de\" is "
                                    "transcribed as English")}));
    EXPECT_FALSE(first.withPrefix(QStringLiteral("final: ")).isEmpty());
}

TEST_F(LocalSttServiceTest, AMissingModelEndsTheDictationWithAnErrorLoggedOnce)
{
    QTemporaryDir empty;
    make({.modelDir = empty.path()});
    StreamEvents events;
    events.listenTo(*service->startStreaming(std::nullopt, QStringLiteral("en")));
    feed(speech());
    ASSERT_TRUE(waitUntil([&] { return events.done(); }));

    ASSERT_EQ(events.events.size(), 2);
    EXPECT_TRUE(
        events.events[0].startsWith(QStringLiteral("error: Offline recognition failed: offline speech "
                                                   "model not found: ")
                                    + empty.path()));
    EXPECT_EQ(logger->withLevel(QStringLiteral("ERROR")).size(), 1);
    EXPECT_EQ(runToEnd(service->stopStreaming(), 1s), std::nullopt);
}

TEST_F(LocalSttServiceTest, DisposeDuringDecodingEndsPromptlyAndClosesTheStream)
{
    make();
    StreamEvents events;
    events.listenTo(*service->startStreaming(std::nullopt, QStringLiteral("en")));
    // Half a minute of speech queued: far more than can be decoded before dispose.
    for (int i = 0; i < 10; ++i)
        feed(speech());
    ASSERT_TRUE(waitUntil([&] { return !events.events.isEmpty(); }, 30s));

    QElapsedTimer disposing;
    disposing.start();
    EXPECT_EQ(runToEnd(service->dispose(), 10s), std::nullopt);
    EXPECT_LT(disposing.elapsed(), 5000);
    EXPECT_EQ(events.events.last(), QStringLiteral("done"));

    // After disposal a dictation fails at once instead of waiting for a recognizer that is gone.
    const auto afterDispose = service->startStreaming(std::nullopt, QStringLiteral("en"));
    EXPECT_TRUE(afterDispose->isClosed());
    service->addAudioData(speech());
    EXPECT_EQ(runToEnd(service->stopStreaming(), 1s), std::nullopt);
}

TEST_F(LocalSttServiceTest, TheUiThreadStaysResponsiveWhileAudioIsDecoded)
{
    make();
    EXPECT_EQ(runToEnd(service->warmUp(std::nullopt, QStringLiteral("en")), 60s), std::nullopt);
    StreamEvents events;
    events.listenTo(*service->startStreaming(std::nullopt, QStringLiteral("en")));
    for (int i = 0; i < 4; ++i)
        feed(speech());

    // A 10 ms timer while the recognizer works through the backlog: how late each tick comes.
    std::vector<qint64> lateness;
    QElapsedTimer clock;
    clock.start();
    qint64 expected = 10;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        lateness.push_back(std::max<qint64>(clock.elapsed() - expected, 0));
        expected = clock.elapsed() + 10;
    });
    tick.start(10);
    spinFor(3s);
    tick.stop();
    ASSERT_GT(lateness.size(), 50U);
    EXPECT_FALSE(events.withPrefix(QStringLiteral("interim: ")).isEmpty()) << "decoding went on meanwhile";

    std::sort(lateness.begin(), lateness.end());
    // A responsiveness check on a shared machine, not a performance target: 95 % of ticks within 50 ms.
    EXPECT_LT(lateness[lateness.size() * 95 / 100], 50) << "worst " << lateness.back() << " ms";
    EXPECT_EQ(runToEnd(service->stopStreaming(), 30s), std::nullopt);
}

} // namespace
} // namespace orvane::test
