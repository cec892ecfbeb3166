// The main window's figures, with the real session driving the real main screen (scripted recognition):
//  BM_LiveTextUpdate  one live-text update during a recording, as the user sees it: the recognition
//      result reaches the session, the screen sets its texts, lays out and paints the window. Argument:
//      the words already recognised before the updated guess (a long dictation's text stays in view).
//  idle check  with the window shown and nothing happening for 2 s, how many timer events the whole
//      application handled and how often the window painted; both should be 0.
#include "main_window_rig.h"

#include "support/await_task.h"

#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

using namespace orvane;
using bench::MainWindow;

void BM_LiveTextUpdate(benchmark::State &state)
{
    MainWindow main;
    auto &session = *main.container->read(transcriptionProvider);
    if (test::runToEnd(session.startRecording(DictationMode::aiEnhanced))) {
        state.SkipWithError("the dictation did not start");
        return;
    }
    QStringList earlier;
    for (int i = 0; i < state.range(0); ++i)
        earlier << QStringLiteral("word%1").arg(i);
    if (!earlier.isEmpty())
        main.stt->say(earlier.join(QLatin1Char(' ')));
    const QStringList guess
        = QStringLiteral("and then the latest guess grows by one word at a time").split(QLatin1Char(' '));
    qsizetype step = 0;
    for (auto _ : state) {
        main.stt->say(guess.mid(0, 1 + step++ % guess.size()).join(QLatin1Char(' ')), /*isFinal=*/false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        main.window->repaint();
    }
    state.counters["words"] = double(state.range(0));
}
BENCHMARK(BM_LiveTextUpdate)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond);

// Counts every timer event the application handles, and the window's paints.
class IdleWatch final : public QObject
{
public:
    explicit IdleWatch(QWidget *window)
        : window_(window)
    {
        qApp->installEventFilter(this);
    }
    ~IdleWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && watched != &end)
            ++timers[QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char(' ')
                     + watched->objectName()];
        else if (event->type() == QEvent::Paint && watched == window_)
            ++paints;
        return false;
    }

    std::map<QString, int> timers;
    int paints = 0;
    // Ends the watch; its own tick is not counted.
    QTimer end;

private:
    QWidget *window_;
};

void checkIdle()
{
    MainWindow main;
    test::spinFor(std::chrono::milliseconds(500));
    // The application's own loop, as when the window sits on the desktop: the tests' wait helper would
    // add its own wake-up ticks.
    IdleWatch watch(main.window.get());
    watch.end.setSingleShot(true);
    QObject::connect(&watch.end, &QTimer::timeout, qApp, &QCoreApplication::quit);
    watch.end.start(2000);
    QCoreApplication::exec();
    int total = 0;
    for (const auto &[receiver, count] : watch.timers) {
        std::printf("  timer events to %s: %d\n", qPrintable(receiver), count);
        total += count;
    }
    std::printf("idle main window, 2 s: %d timer events, %d paints: %s\n", total, watch.paints,
                total == 0 && watch.paints == 0 ? "idle" : "NOT IDLE");
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchEnvironment environment;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    checkIdle();
    return 0;
}
