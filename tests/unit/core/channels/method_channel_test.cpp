/*
 * Drives two connected messengers, usually with a method channel on each, inside one process and
 * one event loop. A call is started as a coroutine that stores its value or exception in a shared
 * outcome; the test may then disturb either end, and finally turns the loop until the outcome is
 * filled and reads or rethrows it. Raw handlers and raw sends on the messengers stand in where a
 * test needs bytes that a channel would not produce. Nothing is delivered until the loop turns,
 * and several tests rely on that to act between sending and delivery.
 */
#include "core/channels/method_channel.h"
#include "core/errors/app_error.h"
#include "core/errors/uncaught_errors.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QDateTime>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace orvane {
namespace {

// Both ends must use the same name to reach each other. The expected error texts below spell it
// out, so they change with it.
const QString kChannel = QStringLiteral("org.brellix.orvane/test");

// Long enough for any answer in these tests, short enough that a missing answer fails the test
// instead of hanging it.
constexpr auto kAnswerBound = 5s;

// A type of its own, unrelated to the channel's exceptions, so a timeout passes through the tests'
// catch clauses and fails the test instead of looking like an expected error.
class NoAnswerInTime : public std::runtime_error
{
public:
    NoAnswerInTime()
        : std::runtime_error("the call was not answered in time")
    {
    }
};

// What a started call ended with, once it has.
template<typename T>
struct CallOutcome
{
    // Set last, after the value or the error, so whoever sees it true can read the other two.
    bool finished = false;
    std::optional<T> value;
    std::exception_ptr error;
};

// Both parameters are taken by value, so they live in the coroutine's frame and stay valid while
// it is suspended, even when the caller has let go of its own copy.
template<typename T>
QCoro::Task<> record(QCoro::Task<T> task, std::shared_ptr<CallOutcome<T>> outcome)
{
    try {
        outcome->value = co_await std::move(task);
    } catch (...) {
        // The exception is kept for finish() to rethrow in the test body; left in the task that
        // start() drops, it would be seen by nobody.
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
}

// Starts a call without waiting for it, the way app code would.
template<typename T>
std::shared_ptr<CallOutcome<T>> start(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<CallOutcome<T>>();
    // QCoro tasks run at once up to their first suspension, and dropping the task object does not
    // cancel the coroutine, so the call goes on after this function returns.
    [[maybe_unused]] auto recording = record(std::move(task), outcome);
    return outcome;
}

// Turns the event loop until the call has finished (bounded), then returns its value or rethrows.
template<typename T>
T finish(const std::shared_ptr<CallOutcome<T>> &outcome)
{
    if (!test::waitUntil([&] { return outcome->finished; }, kAnswerBound))
        throw NoAnswerInTime();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    // The value is moved out, so an outcome should be finished only once.
    return std::move(*outcome->value);
}

template<typename T>
T finish(QCoro::Task<T> task)
{
    return finish(start(std::move(task)));
}

// Returns a copy of the expected exception for closer checks. An exception of another type,
// including a timeout, passes through and fails the test.
template<typename E, typename T>
E thrownBy(QCoro::Task<T> task)
{
    try {
        finish(std::move(task));
    } catch (const E &error) {
        return error;
    }
    // Thrown outside the try block, so it cannot be mistaken for the expected error, whatever E
    // is.
    throw std::logic_error("the call succeeded where it should have failed");
}

MethodChannel::Handler answering(const MethodResult &result)
{
    return [result](MethodCall) -> QCoro::Task<MethodResult> { co_return result; };
}

// The two ends of one channel, as the app and the runner see it.
class MethodChannelTest : public testing::Test
{
protected:
    void SetUp() override { connectFreshEnds(); }

    // Also called between the cases of a test that destroys an end, so that each case begins with
    // a new pair and no handler left from the one before.
    void connectFreshEnds()
    {
        std::tie(appEnd, runnerEnd) = BinaryMessenger::createPair();
        app = std::make_unique<MethodChannel>(kChannel, appEnd);
        runner = std::make_unique<MethodChannel>(kChannel, runnerEnd);
    }

    // The channel goes before the messenger it was built on.
    void destroyRunnerEnd()
    {
        runner.reset();
        runnerEnd.reset();
    }

    // Declared before the channels, so members are destroyed with the channels first and the
    // messengers after them.
    std::shared_ptr<BinaryMessenger> appEnd;
    std::shared_ptr<BinaryMessenger> runnerEnd;
    // On the heap, so the sanitizer sees any use of a channel after a test destroyed it.
    std::unique_ptr<MethodChannel> app;
    std::unique_ptr<MethodChannel> runner;
};

TEST_F(MethodChannelTest, ArgumentsAndResultsCrossIntact)
{
    // Echoing the method and the arguments back in one map lets a single comparison cover the trip
    // in both directions.
    runner->setMethodCallHandler([](MethodCall call) -> QCoro::Task<MethodResult> {
        co_return MethodResult::success(QVariantMap{{"method", call.method}, {"arguments", call.arguments}});
    });
    // The values include a null, an integer too large for 32 bits (1 << 40), text with a character
    // that takes two QChars, and nested and empty containers.
    const QVariant arguments[] = {
        QVariant(),
        true,
        qlonglong{1} << 40,
        -0.5,
        QString("Grüße 👋"),
        QVariantMap{{"text", QString("hello")}, {"targets", QVariantList{qlonglong{1}, QVariantMap{}}}},
    };
    for (const QVariant &argument : arguments) {
        SCOPED_TRACE(argument.toString().toStdString());
        const QVariant echoed = finish(app->invokeMethod("pasteText", argument));
        EXPECT_EQ(echoed, (QVariantMap{{"method", QString("pasteText")}, {"arguments", argument}}));
    }
}

TEST_F(MethodChannelTest, ErrorRepliesReachTheCallerAsPlatformExceptions)
{
    const struct
    {
        const char *name;
        MethodResult reply;
        QString code;
        // An absent message must arrive as std::nullopt, which is not the same as an empty string.
        std::optional<QString> message;
        QVariant details;
    } cases[] = {
        {"code only", MethodResult::error("NO_TARGET"), "NO_TARGET", std::nullopt, QVariant()},
        {"message and details",
         MethodResult::error("PASTE_FAILED", "window closed", QVariantMap{{"tries", 3}}), "PASTE_FAILED",
         QString("window closed"), QVariantMap{{"tries", qlonglong{3}}}},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case replaces the handler of the one before, on the same pair of ends.
        runner->setMethodCallHandler(answering(testCase.reply));
        const auto error = thrownBy<PlatformException>(app->invokeMethod("paste"));
        EXPECT_EQ(error.code(), testCase.code);
        EXPECT_EQ(error.message(), testCase.message);
        EXPECT_EQ(error.details(), testCase.details);
    }
}

// Every way a call can find nobody to answer it ends the same way for the caller, and promptly.
TEST_F(MethodChannelTest, UnansweredCallsBecomeMissingPluginExceptions)
{
    std::optional<BinaryReply> heldReply;
    const struct
    {
        const char *name;
        // Runs before the call is started.
        std::function<void()> arrange;
        // Runs after the call has started but before finish() turns the loop for it; left empty
        // when a case needs nothing there.
        std::function<void()> whileWaiting;
    } cases[] = {
        {"no handler on the channel", [] {}, {}},
        {"handler answers not implemented",
         [&] { runner->setMethodCallHandler(answering(MethodResult::notImplemented())); },
         {}},
        {"handler removed again",
         [&] {
             runner->setMethodCallHandler(answering(MethodResult::success()));
             runner->setMethodCallHandler({});
         },
         {}},
        {"handling channel destroyed",
         [&] {
             runner->setMethodCallHandler(answering(MethodResult::success()));
             // Only the channel is destroyed here; its messenger stays alive in runnerEnd.
             runner.reset();
         },
         {}},
        {"raw handler drops its reply",
         [&] { runnerEnd->setMessageHandler(kChannel, [](QByteArray, BinaryReply) {}); },
         {}},
        {"other end destroyed before delivery", [&] {}, [&] { destroyRunnerEnd(); }},
        {"other end destroyed while a handler holds the reply",
         [&] {
             runnerEnd->setMessageHandler(
                 kChannel, [&](QByteArray, BinaryReply reply) { heldReply.emplace(std::move(reply)); });
         },
         [&] {
             // The loop turns until the handler holds the reply. The runner's end is then
             // destroyed first and the reply dropped after it, so the caller must be told even
             // though that end no longer exists.
             EXPECT_TRUE(test::waitUntil([&] { return heldReply.has_value(); }));
             destroyRunnerEnd();
             heldReply.reset();
         }},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        connectFreshEnds();
        testCase.arrange();
        // The message is still undelivered when this returns, which is what lets a case destroy
        // the other end before delivery.
        const auto call = start(app->invokeMethod("ping"));
        if (testCase.whileWaiting)
            testCase.whileWaiting();
        // Caught by hand so that the text can be checked too. A timeout is not caught here and
        // fails the test.
        try {
            finish(call);
            ADD_FAILURE() << "the call succeeded";
        } catch (const MissingPluginException &error) {
            EXPECT_STREQ(error.what(),
                         "No implementation found for method ping on channel org.brellix.orvane/test");
        }
    }
}

TEST_F(MethodChannelTest, HandlerFailuresBecomeErrorReplies)
{
    const struct
    {
        const char *name;
        MethodChannel::Handler handler;
        QString code;
        QString message;
        QVariant details;
    } cases[] = {
        {"throws a PlatformException",
         [](MethodCall) -> QCoro::Task<MethodResult> {
             // Suspending first makes the exception come from a resumed coroutine, not from inside
             // the call to the handler.
             co_await QCoro::sleepFor(1ms);
             throw PlatformException("DENIED", "not now", qlonglong{42});
         },
         "DENIED", "not now", qlonglong{42}},
        {"throws another exception after waiting",
         [](MethodCall) -> QCoro::Task<MethodResult> {
             co_await QCoro::sleepFor(1ms);
             throw std::runtime_error("device unplugged");
         },
         "error", "device unplugged", QVariant()},
        {"throws before returning its task",
         [](MethodCall) -> QCoro::Task<MethodResult> { throw std::runtime_error("no task"); }, "error",
         "no task", QVariant()},
        {"throws something that is not an exception",
         [](MethodCall) -> QCoro::Task<MethodResult> {
             throw 7;
             // Never reached, but the co_return makes this lambda a coroutine, so the exception
             // ends up in its task. The case above has none and throws straight out of the call.
             co_return MethodResult::success();
         },
         "error", "int", QVariant()},
        {"returns a value with no encoding",
         answering(MethodResult::success(QDateTime::currentDateTimeUtc())), "error",
         "cannot encode a value of type QDateTime", QVariant()},
        {"returns error details with no encoding",
         answering(MethodResult::error("E", "m", QVariantList{QByteArray("raw")})), "error",
         "cannot encode a value of type QByteArray", QVariant()},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The last two handlers return normally; it is encoding their result that fails, and the
        // caller must still get an error reply. One of them hides the bad value inside a list.
        runner->setMethodCallHandler(testCase.handler);
        const auto error = thrownBy<PlatformException>(app->invokeMethod("paste"));
        EXPECT_EQ(error.code(), testCase.code);
        EXPECT_EQ(error.message(), testCase.message);
        EXPECT_EQ(error.details(), testCase.details);
    }
}

TEST_F(MethodChannelTest, UndecodableCallsAreAnsweredInvalidCallWithoutReachingTheHandler)
{
    bool handlerRan = false;
    runner->setMethodCallHandler([&](MethodCall) -> QCoro::Task<MethodResult> {
        handlerRan = true;
        co_return MethodResult::success();
    });
    const struct
    {
        const char *name;
        // Lengths are given explicitly because a zero byte would otherwise end the array. The
        // encoded "ping" call fills offsets 0 to 6, so the byte added to it is reported at offset
        // 7.
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"unknown value type", QByteArray("\x05", 1), "unsupported value type 5 at offset 0"},
        {"method name not a string", QByteArray("\x00\x00", 2), "method name is not a string at offset 0"},
        {"trailing byte", StandardMethodCodec::encodeMethodCall({"ping", {}}) + '\0',
         "1 unexpected byte(s) after the end of the message at offset 7"},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Sent through the messenger, since invokeMethod would encode a proper call.
        const QByteArray reply = finish(appEnd->send(kChannel, testCase.bytes));
        try {
            // Throws the PlatformException that an error envelope carries, so getting past this
            // line means the reply was a success.
            StandardMethodCodec::decodeEnvelope(reply);
            ADD_FAILURE() << "answered with a value";
        } catch (const PlatformException &error) {
            EXPECT_EQ(error.code(), "INVALID_CALL");
            EXPECT_EQ(error.message(), testCase.message);
        }
    }
    // Checked once after the loop, so it covers all the malformed calls.
    EXPECT_FALSE(handlerRan);
}

TEST_F(MethodChannelTest, UndecodableRepliesBecomeInvalidReply)
{
    const struct
    {
        const char *name;
        // The second reply has three bytes in all, so at offset 2 one is left where an int32 needs
        // four.
        QByteArray reply;
        QString message;
    } cases[] = {
        {"unknown envelope type", QByteArray("\x07", 1), "unknown envelope type 7 at offset 0"},
        {"value cut short", QByteArray("\x00\x03\x01", 3),
         "message ends inside int32 (needs 4 byte(s), 1 left) at offset 2"},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A raw handler can send any bytes, while a channel's handler has its result encoded.
        runnerEnd->setMessageHandler(kChannel,
                                     [&](QByteArray, BinaryReply reply) { reply.send(testCase.reply); });
        const auto error = thrownBy<PlatformException>(app->invokeMethod("paste"));
        EXPECT_EQ(error.code(), "INVALID_REPLY");
        EXPECT_EQ(error.message(), testCase.message);
    }
}

TEST_F(MethodChannelTest, HandlersMayAnswerLaterAndEachCallGetsItsOwnReply)
{
    QStringList finishedOrder;
    runner->setMethodCallHandler([&](MethodCall call) -> QCoro::Task<MethodResult> {
        // The argument is the delay in milliseconds, so "slow" at 40 is overtaken by "quick" at 10
        // although it was sent first.
        co_await QCoro::sleepFor(std::chrono::milliseconds(call.arguments.toLongLong()));
        finishedOrder << call.method;
        co_return MethodResult::success(call.method);
    });
    const auto slow = start(app->invokeMethod("slow", 40));
    const auto quick = start(app->invokeMethod("quick", 10));
    // Waiting for the slow call first is fine: the quick one finishes during the same loop turns
    // and its outcome keeps the value. Each reply carries its method name, so swapped replies
    // would show.
    EXPECT_EQ(finish(slow), QString("slow"));
    EXPECT_EQ(finish(quick), QString("quick"));
    EXPECT_EQ(finishedOrder, (QStringList{"quick", "slow"}));
}

TEST_F(MethodChannelTest, EitherEndMayCallTheOther)
{
    app->setMethodCallHandler(answering(MethodResult::success("from app")));
    runner->setMethodCallHandler(answering(MethodResult::success("from runner")));
    // Both calls are under way at once with the same channel and method name, so only the
    // differing answers tell whether each reached the opposite end.
    const auto toRunner = start(app->invokeMethod("who"));
    const auto toApp = start(runner->invokeMethod("who"));
    EXPECT_EQ(finish(toRunner), QString("from runner"));
    EXPECT_EQ(finish(toApp), QString("from app"));
}

// The handler's coroutine outlives its channel and the whole other end; the closure it runs in (with
// its captures) must stay alive and the reply must still arrive.
TEST_F(MethodChannelTest, ReplyArrivesWhenTheHandlingEndIsDestroyedMidCall)
{
    bool handlerWaiting = false;
    const QString greeting = QStringLiteral("hello, ");
    // The greeting is captured by value and read after the sleep. A lambda's captures live in the
    // closure, not in the coroutine's frame, so freeing the closure with the channel would leave
    // that read dangling.
    runner->setMethodCallHandler([greeting, &handlerWaiting](MethodCall call) -> QCoro::Task<MethodResult> {
        handlerWaiting = true;
        co_await QCoro::sleepFor(20ms);
        co_return MethodResult::success(greeting + call.arguments.toString());
    });
    const auto call = start(app->invokeMethod("greet", QString("world")));
    // Without this wait the end would be destroyed before delivery, and the handler would never
    // have started.
    ASSERT_TRUE(test::waitUntil([&] { return handlerWaiting; }));
    destroyRunnerEnd();
    EXPECT_EQ(finish(call), QString("hello, world"));
}

TEST_F(MethodChannelTest, CallerSurvivesItsOwnChannelBeingDestroyedMidCall)
{
    runner->setMethodCallHandler([](MethodCall call) -> QCoro::Task<MethodResult> {
        co_await QCoro::sleepFor(10ms);
        // One call succeeds and the other is not implemented, so both kinds of reply are tested
        // with the caller's end gone.
        co_return call.method == "ping" ? MethodResult::success(true) : MethodResult::notImplemented();
    });
    const auto answered = start(app->invokeMethod("ping"));
    const auto unanswered = start(app->invokeMethod("unknown"));
    // The loop has not turned since the calls were started, so the caller's end goes before either
    // handler has run.
    app.reset();
    appEnd.reset();
    EXPECT_EQ(finish(answered), QVariant(true));
    EXPECT_THROW(finish(unanswered), MissingPluginException);
}

// Neither end may run inside the other's call stack: the handler runs only after the sender has
// suspended, and the sender resumes only after the handler has returned, even when it answered
// before returning.
QCoro::Task<QByteArray> sendAndNote(const BinaryMessenger &from, QStringList &journal)
{
    // Both reference parameters are used across this suspension, so the messenger and the journal
    // must outlive the call; in the test they are locals that do.
    const QByteArray reply = co_await from.send(kChannel, "hi");
    journal << "sender resumed";
    co_return reply;
}

TEST(BinaryMessengerTest, NeitherEndIsReenteredFromTheOther)
{
    auto [appEnd, runnerEnd] = BinaryMessenger::createPair();
    QStringList journal;
    runnerEnd->setMessageHandler(kChannel, [&](QByteArray message, BinaryReply reply) {
        journal << "handler starts";
        // Answering before the handler returns is the point: resuming the sender directly from
        // here would put "sender resumed" ahead of "handler returns".
        reply.send(message + "!");
        journal << "handler returns";
    });
    const auto sent = start(sendAndNote(*appEnd, journal));
    journal << "send returned";
    EXPECT_EQ(finish(sent), QByteArray("hi!"));
    EXPECT_EQ(journal, (QStringList{"send returned", "handler starts", "handler returns", "sender resumed"}));
}

// Collects what reaches the uncaught-error handler while it exists.
class UncaughtErrorRecorder
{
public:
    UncaughtErrorRecorder()
    {
        // The handler is global and points at this object, so only one recorder should exist at a
        // time.
        UncaughtErrors::setHandler([this](std::exception_ptr error, const QString &source, const QString &) {
            reports << source + ": " + describeException(error);
        });
    }
    // Installing an empty handler keeps later errors from reaching a destroyed recorder. It does
    // not bring back a handler that was set before.
    ~UncaughtErrorRecorder() { UncaughtErrors::setHandler({}); }

    QStringList reports;
};

TEST(BinaryMessengerTest, AThrowingHandlerIsReportedOnceAndItsSenderStillHearsBack)
{
    UncaughtErrorRecorder uncaught;
    auto [appEnd, runnerEnd] = BinaryMessenger::createPair();
    runnerEnd->setMessageHandler(kChannel,
                                 [](QByteArray, BinaryReply) { throw std::runtime_error("bad frame"); });
    // The handler throws without answering, and the sender gets empty bytes instead of waiting
    // until the time limit.
    EXPECT_TRUE(finish(appEnd->send(kChannel, "hi")).isEmpty());
    // Comparing the whole list checks the number of reports as well as the text.
    EXPECT_EQ(uncaught.reports,
              QStringList{"messageHandler(org.brellix.orvane/test): std::runtime_error: bad frame"});
}

TEST(BinaryMessengerTest, OnlyTheFirstAnswerCounts)
{
    auto [appEnd, runnerEnd] = BinaryMessenger::createPair();
    std::optional<BinaryReply> kept;
    runnerEnd->setMessageHandler(kChannel, [&](QByteArray, BinaryReply reply) {
        reply.send("first");
        reply.send("second");
        // Moved out so that the reply outlives the handler and the test decides when it is
        // destroyed.
        kept.emplace(std::move(reply));
    });
    const auto sent = start(appEnd->send(kChannel, "hi"));
    EXPECT_EQ(finish(sent), QByteArray("first"));
    // Destroying the answered reply must not resume the sender a second time.
    kept.reset();
    // Gives a wrongly queued second resume the chance to run while the test is still going.
    test::spinFor(10ms);
}

} // namespace
} // namespace orvane
