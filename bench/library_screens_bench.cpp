// The history and notes pages' figures, a timed scenario over the real main window and stores. Each
// step is what the user waits for: the page or change reaches the screen (layout and paint of the
// window). Medians of repeated runs are printed; the target is one frame (16 ms) each.
//  history open      the History page pushed over the main window with 500 records (newest 500 kept)
//  search keystroke  one key typed into the search field, over the same 500 records
//  expand            a cleaned-up record expanded for the first time (full text and its changes)
//  note append       a dictated addition to a 50 KB note open in the editor, with the store's save;
//                    the save alone is printed too
// With ORVANE_BENCH_CPU_TIME=1 each step is timed in the UI thread's CPU time instead of wall time: on a
// machine shared with other work the wall figures mostly measure the waiting, and before/after
// comparisons need a figure that does not.
#include "main_window_rig.h"

#include "features/history/state/history_providers.h"
#include "features/history/ui/history_item_card.h"
#include "features/history/ui/history_list.h"
#include "ui/controls/app_text_field.h"
#include "ui/navigation/page_stack.h"

#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

using namespace orvane;
using bench::MainWindow;

constexpr int kRecords = 500;
constexpr qsizetype kNoteBytes = 50 * 1024;

// Lets the window lay out and paint what changed, as the next frame would.
void showFrame(QWidget &window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double timedMs(QWidget &window, const std::function<void()> &step)
{
    static const bool cpuTime = qEnvironmentVariableIntValue("ORVANE_BENCH_CPU_TIME") == 1;
    QElapsedTimer timer;
    const double cpuStart = threadCpuMs();
    timer.start();
    step();
    showFrame(window);
    return cpuTime ? threadCpuMs() - cpuStart : double(timer.nsecsElapsed()) / 1e6;
}

void printMedian(const char *what, QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    std::printf("%-34s median %7.2f ms  (min %.2f, max %.2f, %lld runs)\n", what, samples[samples.size() / 2],
                samples.first(), samples.last(), static_cast<long long>(samples.size()));
}

void typeKey(QWidget *editor, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &release);
}

void benchHistory()
{
    MainWindow main;
    auto &history = *main.container->read(historyProvider);
    for (int i = 0; i < kRecords; ++i) {
        const QString raw
            = QStringLiteral("um so this is dictation number %1 about the quarterly report and the "
                             "meeting on tuesday with the design team")
                  .arg(i);
        history.addTranscription(
            {.appName = QStringLiteral("Mozilla Firefox"),
             .mode = std::nullopt,
             .polishedText = QStringLiteral("This is dictation number %1 about the quarterly "
                                            "report and Tuesday's design team meeting.")
                                 .arg(i),
             .rawText = raw,
             .toggles = std::nullopt});
    }
    auto *stack = qobject_cast<PageStack *>(main.window.get());
    const AppPages pages = makeAppPages(*main.container);

    QList<double> open;
    for (int run = 0; run < 15; ++run) {
        open << timedMs(*main.window, [&] { stack->push(pages.history()); });
        stack->pop();
        test::spinFor(std::chrono::milliseconds(5));
    }
    printMedian("history open (500 records)", open);

    stack->push(pages.history());
    showFrame(*main.window);
    QWidget *page = stack->top();
    QWidget *search = page->findChild<AppTextField *>()->editor();
    QList<double> keys;
    const QString query = QStringLiteral("number 4");
    for (int round = 0; round < 4; ++round) {
        for (const QChar c : query)
            keys << timedMs(*main.window, [&] { typeKey(search, c.unicode(), QString(c)); });
        for (qsizetype i = 0; i < query.size(); ++i)
            keys << timedMs(*main.window, [&] { typeKey(search, Qt::Key_Backspace, QString()); });
    }
    printMedian("search keystroke (500 records)", keys);

    QList<double> expand;
    const auto cards = page->findChild<HistoryList *>()->shownCards();
    for (const HistoryItemCard *card : cards) {
        const QString id = card->record().id;
        expand << timedMs(*main.window, [&] { history.expandRecord(id); });
    }
    printMedian("expand (first time, with changes)", expand);
    stack->pop();
}

void benchNoteAppend()
{
    MainWindow main;
    main.window->resize(900, 720);
    auto &notes = *main.container->read(notesProvider);
    notes.createNote();
    QString content;
    while (content.size() < kNoteBytes)
        content += QStringLiteral("A line of an earlier dictation, kept in the note for later. ");
    notes.appendToActiveNote(content);
    auto *stack = qobject_cast<PageStack *>(main.window.get());
    stack->push(makeAppPages(*main.container).notes());
    showFrame(*main.window);

    QList<double> shown;
    for (int run = 0; run < 30; ++run)
        shown << timedMs(*main.window,
                         [&] { notes.appendToActiveNote(QStringLiteral("and one more thought")); });
    printMedian("note append shown (50 KB note)", shown);
    stack->pop();
    showFrame(*main.window);

    QList<double> saveOnly;
    for (int run = 0; run < 30; ++run)
        saveOnly << timedMs(*main.window, [&] { notes.appendToActiveNote(QStringLiteral("and one more")); });
    printMedian("  of which the store's save", saveOnly);
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchEnvironment environment;
    QApplication application(argc, argv);
    benchHistory();
    benchNoteAppend();
    return 0;
}
