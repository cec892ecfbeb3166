// Speech path figures.
//  BM_FirstAudioByte/warm:0|1  time from startStreaming + the first addAudioData to the first audio byte
//      at a local WebSocket server, with a cold connection and with an adopted warm one; every chunk given
//      before the connection was ready must arrive, in order (compared byte for byte), or the run fails.
//  BM_RecorderCadence  chunks from the PulseAudio virtual microphone (run it inside
//      scripts/with-test-env): median interval and size of chunks, and the process's CPU share while
//      recording 5 s of audio fed in real time by scripts/test-mic-play.
#include "services/audio/audio_recorder_service.h"
#include "services/audio/qt_audio_recorder_component.h"
#include "services/stt/deepgram_stt_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

using namespace orvane;
using Clock = std::chrono::steady_clock;

// Drops every message, so logging adds no output work to the measured times.
class NullLogger final : public AppLogger
{
public:
    void debug(const QString &) override { }
    void info(const QString &) override { }
    void warning(const QString &, const std::optional<QString> &, const std::optional<QString> &) override { }
    void error(const QString &, const std::optional<QString> &, const std::optional<QString> &) override { }
};

// Turns the event loop, sleeping between events, until `done` holds or `limit` passes.
bool spinUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    // WaitForMoreEvents blocks until some event arrives. This 5 ms timer supplies one, so `done`
    // and the limit are checked again even when nothing else happens.
    QTimer wake;
    wake.start(5);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < limit.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Asked once more, so a condition met during the last turn counts even if the limit passed
    // meanwhile.
    return done();
}

// Lets plain code wait for a coroutine by turning the event loop until it ends, for at most
// spinUntil's default of 5 s.
void runToEnd(QCoro::Task<> task)
{
    bool finished = false;
    // The task goes in as a parameter, not a capture: parameters live in the coroutine's frame
    // across suspensions, while the lambda object is gone after this statement. A task that
    // finishes at once sets the flag before the loop is ever turned.
    auto wrapper = [](QCoro::Task<> inner, bool &flag) -> QCoro::Task<> {
        co_await std::move(inner);
        flag = true;
    }(std::move(task), finished);
    spinUntil([&] { return finished; });
}

// The receiving end: notes when the first audio byte of the newest connection arrived, keeps its bytes,
// and closes normally when told the stream ended.
class Receiver
{
public:
    Receiver()
        : server_(QStringLiteral("bench"), QWebSocketServer::NonSecureMode)
    {
        server_.setSupportedSubprotocols({QStringLiteral("token")});
        // Port 0 makes the system pick a free port, which origin() reads back, so listening has to
        // come first.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QWebSocketServer::newConnection, [this] {
            QWebSocket *socket = server_.nextPendingConnection();
            socket->setParent(&server_);
            // An empty buffer marks the first message, so the time is stamped once per reset().
            // Connections share this one buffer.
            QObject::connect(socket, &QWebSocket::binaryMessageReceived, [this](const QByteArray &bytes) {
                if (audio.isEmpty())
                    firstByteAt = Clock::now();
                audio += bytes;
            });
            QObject::connect(socket, &QWebSocket::textMessageReceived, [socket](const QString &text) {
                if (text.contains(QLatin1String("CloseStream")))
                    socket->close();
            });
        });
    }

    QString origin() const { return QStringLiteral("ws://127.0.0.1:%1").arg(server_.serverPort()); }
    void reset()
    {
        audio.clear();
        firstByteAt.reset();
    }

    QByteArray audio;
    std::optional<Clock::time_point> firstByteAt;

private:
    // Declared last and so destroyed first: the handlers' targets, `audio` and `firstByteAt`,
    // outlive the server and its sockets.
    QWebSocketServer server_;
};

// Client and receiver share one thread and event loop, so the measured time includes the
// receiver's own handling.
void BM_FirstAudioByte(benchmark::State &state)
{
    const bool warm = state.range(0) != 0;
    Receiver receiver;
    DeepgramSttService service(DeepgramSttService::Options{.apiKey = QStringLiteral("bench-key"),
                                                           .logger = std::make_shared<NullLogger>(),
                                                           .serviceUrl = receiver.origin(),
                                                           .clock = std::make_shared<SystemClock>()});
    // 200 ms of audio in ten 20 ms chunks, each one different.
    QList<QByteArray> chunks;
    QByteArray expected;
    for (int i = 0; i < 10; ++i) {
        // 640 bytes per 20 ms is 16,000 mono 16-bit samples a second. Chunk 0 is all 'a' and chunk
        // 9 all 'j', so a swapped or lost chunk shows in the comparison.
        chunks.append(QByteArray(640, char('a' + i)));
        expected += chunks.last();
    }

    for (auto _ : state) {
        receiver.reset();
        // Awaited before the clock starts, so connecting ahead is not part of the warm figure.
        if (warm)
            runToEnd(service.warmUp(std::nullopt, QStringLiteral("en")));
        const auto began = Clock::now();
        const auto stream = service.startStreaming(std::nullopt, QStringLiteral("en"));
        for (const QByteArray &chunk : chunks)
            service.addAudioData(chunk);
        // Waits for all 6,400 bytes although only the first is timed. Surplus bytes also end the
        // wait and then fail the comparison below.
        if (!spinUntil([&] { return receiver.audio.size() >= expected.size(); })) {
            state.SkipWithError("audio did not arrive");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*receiver.firstByteAt - began).count());
        if (receiver.audio != expected) {
            state.SkipWithError("chunks arrived changed or out of order");
            break;
        }
        runToEnd(service.stopStreaming());
    }
    // A failed run also gets here, since `break` leaves only the loop.
    runToEnd(service.dispose());
}
BENCHMARK(BM_FirstAudioByte)->ArgName("warm")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// User plus system time of all threads in this process. Child processes such as the player are not
// included.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper middle
// value: 10, 20, 30, 40 yields 30.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void BM_RecorderCadence(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO")) {
        state.SkipWithError("needs the virtual microphone: run inside scripts/with-test-env");
        return;
    }
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    // Blocks until the 5 s tone is written, before any timing starts.
    QProcess::execute(
        QStringLiteral("sox"),
        {"-n", "-r", "16000", "-c", "1", "-b", "16", tone, "synth", "5", "sine", "440", "vol", "0.5"});
    for (auto _ : state) {
        AudioRecorderService recorder(std::make_unique<QtAudioRecorderComponent>(),
                                      std::make_shared<NullLogger>());
        std::vector<double> intervals;
        std::vector<double> sizes;
        std::optional<Clock::time_point> last;
        // Connected before recording starts, so no early chunk is missed. The first chunk has no
        // predecessor: n chunks give n - 1 intervals.
        QObject::connect(recorder.audioStream(), &AudioChunkStream::chunk, [&](const QByteArray &chunk) {
            const auto now = Clock::now();
            if (last)
                intervals.push_back(std::chrono::duration<double, std::milli>(now - *last).count());
            last = now;
            sizes.push_back(double(chunk.size()));
        });
        runToEnd(recorder.startRecording(std::nullopt));
        QProcess player;
        // Read after the recorder has started, and again before it stops, so neither step counts
        // towards the CPU share.
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = Clock::now();
        player.start(QStringLiteral(ORVANE_SOURCE_DIR "/scripts/test-mic-play"), {tone});
        // Turning the loop here also delivers the chunks. The CPU share therefore includes
        // spinUntil's 5 ms wake-ups.
        spinUntil([&] { return player.state() == QProcess::NotRunning; }, std::chrono::seconds(30));
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        const double cpu = cpuSeconds() - cpuBefore;
        runToEnd(recorder.stopRecording());
        runToEnd(recorder.dispose());
        state.SetIterationTime(wall);
        state.counters["chunks"] = double(sizes.size());
        state.counters["interval_ms_median"] = median(intervals);
        state.counters["chunk_bytes_median"] = median(sizes);
        // A share of one core: 0.1 s of CPU time over 5 s gives 2, and several busy threads could
        // exceed 100.
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
    }
}
// One iteration, because each pass overwrites the counters and plays the whole tone.
BENCHMARK(BM_RecorderCadence)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the benchmarks run, as their timers, sockets and processes rely on its
    // event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
