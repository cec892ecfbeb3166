// One dictation's stream: buffering before the connection, the messages the service sends, how it
// ends (CloseStream, close codes, a service that never closes) and errors on the way.
#include "stt_test_fixture.h"

namespace orvane::test {
namespace {

using fakes::FakeSttServer;

class SttStreamingTest : public SttFixture
{
protected:
    // A direct connection with a key, open and streaming.
    StreamRecord &startOpen()
    {
        if (!service)
            makeService(/*withWorker=*/false, kApiKey);
        const int before = stt.connectionCount();
        const auto connectedLines
            = [&] { return logger->entries.filter(QStringLiteral("WebSocket connected")).size(); };
        const qsizetype connectedBefore = connectedLines();
        StreamRecord &record = start();
        EXPECT_TRUE(waitForConnections(before + 1));
        EXPECT_TRUE(waitUntil([&] { return connectedLines() == connectedBefore + 1; }));
        return record;
    }
};

TEST_F(SttStreamingTest, AudioBeforeTheConnectionIsFlushedInOrderKeepingTheNewest500)
{
    makeService(/*withWorker=*/false, kApiKey);
    stt.setHandshakeDelay(std::chrono::milliseconds(200));
    start();
    QByteArray expected;
    for (int i = 0; i < 501; ++i) {
        const QByteArray chunk = QByteArray::number(i).rightJustified(4, '0');
        service->addAudioData(chunk);
        if (i > 0) // the 501st pushes out the first
            expected += chunk;
    }
    ASSERT_TRUE(waitForConnections(1));
    ASSERT_TRUE(waitUntil([&] { return stt.connection(0).audio.size() == expected.size(); }));
    service->addAudioData("live");
    ASSERT_TRUE(waitUntil([&] { return stt.connection(0).audioFrames == 501; }));
    EXPECT_EQ(stt.connection(0).audio, expected + "live");
    EXPECT_EQ(
        logger->entries.filter(QStringLiteral("INFO STT: buffering audio (WebSocket connecting...)")).size(),
        1);
    EXPECT_TRUE(
        logger->entries.contains(QStringLiteral("INFO STT: flushed 500 buffered chunks (2000 bytes)")));
    EXPECT_FALSE(logger->entries.filter(QStringLiteral("first live audio chunk")).size() > 0)
        << "audio was flushed, so the live chunk is not the first";
}

TEST_F(SttStreamingTest, FirstLiveChunkIsLoggedWhenNothingWasBuffered)
{
    startOpen();
    service->addAudioData(QByteArray(640, 'a'));
    service->addAudioData(QByteArray(640, 'b'));
    ASSERT_TRUE(waitUntil([&] { return stt.connection(0).audioFrames == 2; }));
    EXPECT_EQ(
        logger->entries.filter(QStringLiteral("INFO STT: first live audio chunk sent (640 bytes)")).size(),
        1);
}

TEST_F(SttStreamingTest, FinalResultsSentAfterCloseStreamAreDelivered)
{
    stt.setFinalMessages({FakeSttServer::results(QStringLiteral("last words"), true),
                          QStringLiteral(R"({"type":"Metadata","request_id":"req-7"})")});
    StreamRecord &record = startOpen();
    service->addAudioData("pcm");
    stt.send(0, FakeSttServer::results(QStringLiteral("las"), false));
    ASSERT_TRUE(waitUntil([&] { return record.results.size() == 1; }));
    stop();

    EXPECT_EQ(record.results,
              QList<SttResult>({{QStringLiteral("las"), false}, {QStringLiteral("last words"), true}}));
    EXPECT_TRUE(record.errors.isEmpty()) << record.errors.join('\n').toStdString();
    EXPECT_TRUE(record.done);
    EXPECT_TRUE(stt.connection(0).closeStreamReceived);
    EXPECT_EQ(stt.connection(0).texts, QStringList{QStringLiteral("{\"type\":\"CloseStream\"}")});
    for (const char *line :
         {"INFO STT: sent CloseStream, waiting for final results...",
          "INFO STT: transcript (final=true, 10 characters)", "DEBUG STT: transcript text: \"last words\"",
          "INFO STT: Deepgram metadata (request_id=req-7)",
          "INFO STT: WebSocket closed (code=1000, reason=none)",
          "INFO STT: Deepgram closed connection normally", "INFO STT: session stopped"})
        EXPECT_TRUE(logger->entries.contains(QString::fromUtf8(line))) << line;
}

TEST_F(SttStreamingTest, StopBeforeTheConnectionOpensSendsNothingAndClosesTheStream)
{
    makeService(/*withWorker=*/false, kApiKey);
    stt.setHandshakeDelay(std::chrono::milliseconds(200));
    StreamRecord &record = start();
    service->addAudioData("never sent");
    ASSERT_TRUE(waitUntil([&] { return stt.upgradeCount() == 1; })) << "the connection is under way";
    stop();
    EXPECT_TRUE(record.done);
    EXPECT_TRUE(record.results.isEmpty());
    EXPECT_TRUE(record.errors.isEmpty());
    ASSERT_TRUE(waitForConnections(1));
    EXPECT_TRUE(waitUntil([&] { return stt.connection(0).disconnected; }));
    EXPECT_TRUE(stt.connection(0).audio.isEmpty());
    EXPECT_FALSE(stt.connection(0).closeStreamReceived);
}

TEST_F(SttStreamingTest, CloseCodeDecidesWhetherTheStreamEndsInError)
{
    struct Case
    {
        int code;
        QString reason;
        QStringList errors;
        std::optional<SttFailureKind> kind;
    };
    const Case cases[] = {
        {1000, {}, {}, std::nullopt},
        {4401,
         QStringLiteral("token expired"),
         {QStringLiteral("Authentication expired. Please sign in again.")},
         SttFailureKind::authenticationExpired},
        {1011,
         QStringLiteral("internal"),
         {QStringLiteral("Deepgram connection closed: code=1011 reason=internal")},
         SttFailureKind::failed},
        {4008,
         {},
         {QStringLiteral("Deepgram connection closed: code=4008 reason=unknown")},
         SttFailureKind::failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        StreamRecord &record = startOpen();
        const int index = stt.connectionCount() - 1;
        stt.closeConnection(index, c.code, c.reason);
        ASSERT_TRUE(waitUntil([&] { return record.done; }));
        EXPECT_EQ(record.errors, c.errors);
        const std::optional<SttFailure> &failure = streams.back()->failure();
        EXPECT_EQ(failure ? std::optional(failure->kind) : std::nullopt, c.kind);
        EXPECT_TRUE(
            logger->entries.contains(QStringLiteral("INFO STT: WebSocket closed (code=%1, reason=%2)")
                                         .arg(c.code)
                                         .arg(c.reason.isEmpty() ? QStringLiteral("none") : c.reason)));
        service->addAudioData("after close"); // no longer streaming: dropped
        stop();
        EXPECT_TRUE(stt.connection(index).audio.isEmpty());
    }
}

TEST_F(SttStreamingTest, ConnectionLostWithoutClosingHandshakeIsAnError)
{
    StreamRecord &record = startOpen();
    stt.drop(0);
    ASSERT_TRUE(waitUntil([&] { return record.done; }));
    ASSERT_FALSE(record.errors.isEmpty());
    EXPECT_TRUE(logger->entries.contains(QStringLiteral("ERROR STT: WebSocket stream error"))
                || logger->entries.filter(QStringLiteral("WebSocket closed (code=")).size() == 1);
}

TEST_F(SttStreamingTest, ServiceMessagesBecomeResultsErrorsOrLogLines)
{
    struct Case
    {
        const char *name;
        QString message;
        QList<SttResult> results;
        QStringList errors;
        QString logged;
    };
    const Case cases[] = {
        {"interim",
         FakeSttServer::results(QStringLiteral("hel"), false),
         {{QStringLiteral("hel"), false}},
         {},
         QStringLiteral("INFO STT: transcript (final=false, 3 characters)")},
        {"empty transcript", FakeSttServer::results(QString(), true), {}, {}, {}},
        {"no alternatives",
         QStringLiteral(R"({"type":"Results","channel":{"alternatives":[]},"is_final":true})"),
         {},
         {},
         {}},
        {"channel not an object", QStringLiteral(R"({"type":"Results","channel":[1]})"), {}, {}, {}},
        {"is_final absent",
         QStringLiteral(R"({"type":"Results","channel":{"alternatives":[{"transcript":"x"}]}})"),
         {{QStringLiteral("x"), false}},
         {},
         {}},
        {"error with description",
         QStringLiteral(R"({"type":"Error","description":"bad audio","message":"ignored"})"),
         {},
         {QStringLiteral("Deepgram error: bad audio")},
         QStringLiteral("ERROR STT: Deepgram error response: bad audio")},
        {"error with message",
         QStringLiteral(R"({"type":"Error","message":"quota"})"),
         {},
         {QStringLiteral("Deepgram error: quota")},
         {}},
        {"error without text",
         QStringLiteral(R"({"type":"Error"})"),
         {},
         {QStringLiteral("Deepgram error: Unknown Deepgram error")},
         {}},
        {"metadata without id",
         QStringLiteral(R"({"type":"Metadata"})"),
         {},
         {},
         QStringLiteral("INFO STT: Deepgram metadata (request_id=unknown)")},
        {"other type",
         QStringLiteral(R"({"type":"UtteranceEnd"})"),
         {},
         {},
         QStringLiteral("DEBUG STT: received message type=UtteranceEnd")},
        {"no type",
         QStringLiteral(R"({"x":1})"),
         {},
         {},
         QStringLiteral("DEBUG STT: received message type=null")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logger->entries.clear();
        StreamRecord &record = startOpen();
        stt.send(stt.connectionCount() - 1, c.message);
        stt.send(stt.connectionCount() - 1, FakeSttServer::results(QStringLiteral("marker"), true));
        ASSERT_TRUE(waitUntil(
            [&] { return !record.results.isEmpty() && record.results.last().transcript == "marker"; }));
        record.results.removeLast();
        EXPECT_EQ(record.results, c.results);
        EXPECT_EQ(record.errors, c.errors);
        if (!c.logged.isEmpty()) {
            EXPECT_TRUE(logger->entries.contains(c.logged)) << logger->entries.join('\n').toStdString();
        }
        stop();
    }
}

TEST_F(SttStreamingTest, UnreadableFramesAreParseErrors)
{
    struct Case
    {
        const char *name;
        std::function<void(int)> send;
    };
    const Case cases[] = {
        {"not JSON", [this](int i) { stt.send(i, QStringLiteral("garbage{")); }},
        {"JSON but not an object", [this](int i) { stt.send(i, QStringLiteral("[1,2]")); }},
        {"type not a text", [this](int i) { stt.send(i, QStringLiteral(R"({"type":7})")); }},
        {"binary frame", [this](int i) { stt.sendBinary(i, QByteArray("\x00\x01", 2)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logger->entries.clear();
        StreamRecord &record = startOpen();
        c.send(stt.connectionCount() - 1);
        ASSERT_TRUE(waitUntil([&] { return !record.errors.isEmpty(); }));
        EXPECT_TRUE(record.errors.first().startsWith(QStringLiteral("Deepgram parse error: ")));
        EXPECT_TRUE(logger->entries.contains(QStringLiteral("ERROR STT: failed to parse WebSocket message")));
        EXPECT_FALSE(record.done) << "a bad frame alone does not end the stream";
        stop();
    }
}

TEST_F(SttStreamingTest, ServiceThatNeverClosesIsForcedClosedWithinTheLimits)
{
    stt.setOnCloseStream(FakeSttServer::OnCloseStream::stall);
    StreamRecord &record = startOpen();
    service->addAudioData("pcm");
    const auto began = std::chrono::steady_clock::now();
    stop();
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_TRUE(record.done);
    EXPECT_TRUE(
        logger->entries.contains(QStringLiteral("WARN STT: timeout waiting for Deepgram close — forcing")));
    // A service that never confirms the end may have swallowed the last words: the stream says so.
    EXPECT_EQ(record.errors,
              QStringList{QStringLiteral("Deepgram did not close within 300 ms after CloseStream")});
    EXPECT_EQ(streams.back()->failure()->kind, SttFailureKind::stalled);
    EXPECT_LT(took,
              kFastTimeouts.closeAfterEndOfStream + kFastTimeouts.closeAtStop + std::chrono::seconds(1));
    EXPECT_TRUE(waitUntil([&] { return stt.connection(0).disconnected; }));
}

TEST_F(SttStreamingTest, StartingOverAnOpenDictationTearsItDownFirst)
{
    StreamRecord &first = startOpen();
    service->addAudioData("one");
    StreamRecord &second = startOpen();
    service->addAudioData("two");
    EXPECT_TRUE(logger->entries.contains(
        QStringLiteral("INFO STT: tearing down previous session before starting new one")));
    EXPECT_TRUE(first.done);
    EXPECT_TRUE(first.errors.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return stt.connection(1).audio == "two"; }));
    EXPECT_TRUE(waitUntil([&] { return stt.connection(0).disconnected; }));
    EXPECT_FALSE(stt.connection(0).closeStreamReceived) << "a teardown sends no end-of-stream message";
    EXPECT_EQ(stt.connection(0).audio, "one");
    stt.send(1, FakeSttServer::results(QStringLiteral("for the second"), true));
    ASSERT_TRUE(waitUntil([&] { return second.results.size() == 1; }));
    EXPECT_TRUE(first.results.isEmpty());
}

TEST_F(SttStreamingTest, StopWithoutADictationOnlyLogs)
{
    makeService(/*withWorker=*/false, kApiKey);
    stop();
    EXPECT_EQ(
        logger->entries,
        QStringList{QStringLiteral(
            "INFO STT: stopStreaming (isStreaming=false, wsReady=false, chunks=0, buffered=0, bytes=0)")});
}

} // namespace
} // namespace orvane::test
