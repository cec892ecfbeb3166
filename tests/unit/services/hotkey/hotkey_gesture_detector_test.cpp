/*
 * Replays timed key presses and releases against the gesture detector on a fake clock and compares
 * the gestures and the moments they fire. play() builds the clock, timers and detector anew for
 * each sequence, so cases cannot affect one another. The table fixes the limits: a hold begins
 * after 400 ms, a tap waits 350 ms from its release, and two presses pair when they start no more
 * than 350 ms apart.
 */
#include "services/hotkey/hotkey_gesture_detector.h"
#include "support/manual_timers.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// A press ('P') or release ('R') at a time in milliseconds.
struct Edge
{
    char kind;
    int atMs;
};

struct GestureCase
{
    const char *name;
    std::vector<Edge> edges;
    // Each gesture with the time it fired at: "hold-start@400".
    QStringList expected;
};

QStringList play(const std::vector<Edge> &edges)
{
    auto clock = std::make_shared<test::FakeClock>();
    test::ManualTimers timers(clock);
    QStringList fired;
    // Builds a callback that notes the gesture and the current fake time; the name is captured by
    // value because it is a parameter that ends with this call.
    const auto record = [&](const char *gesture) {
        return [&fired, &timers, gesture] {
            fired << QStringLiteral("%1@%2").arg(gesture).arg(timers.elapsed().count());
        };
    };
    HotkeyGestureDetector detector({.onHoldStart = record("hold-start"),
                                    .onHoldEnd = record("hold-end"),
                                    .onDoubleTap = record("double-tap"),
                                    .onSingleTap = record("single-tap")},
                                   clock, timers.factory());
    for (const Edge &edge : edges) {
        // Time moves first so that timers due before the edge fire ahead of it: a release at 2000
        // finds the hold already begun at 400.
        timers.advanceTo(std::chrono::milliseconds(edge.atMs));
        edge.kind == 'P' ? detector.onPress() : detector.onRelease();
    }
    // Five more seconds let a tap still waiting for its partner fire.
    timers.advanceTo(std::chrono::milliseconds(edges.back().atMs) + 5s);
    return fired;
}

TEST(HotkeyGestureDetectorTest, TurnsPressesIntoGestures)
{
    // Expected times follow from the limits: a release at 399 plus 350 gives 749. After the double
    // tap at 150 a press at 450 is ignored but one at 700 counts, so the cooldown ends between
    // those two.
    const GestureCase cases[] = {
        {"a long hold starts at 400 ms and ends at release",
         {{'P', 0}, {'R', 2000}},
         {"hold-start@400", "hold-end@2000"}},
        {"a press just short of the hold is a tap", {{'P', 0}, {'R', 399}}, {"single-tap@749"}},
        {"one short press taps 350 ms after its release", {{'P', 0}, {'R', 100}}, {"single-tap@450"}},
        {"second press 200 ms after the first is a double tap; its release does nothing",
         {{'P', 0}, {'R', 100}, {'P', 200}, {'R', 300}},
         {"double-tap@200"}},
        {"exactly 350 ms between the presses still counts as a double tap",
         {{'P', 0}, {'R', 100}, {'P', 350}, {'R', 400}},
         {"double-tap@350"}},
        {"351 ms apart: the first tap is dropped and the second judged on its own",
         {{'P', 0}, {'R', 100}, {'P', 351}, {'R', 400}},
         {"single-tap@750"}},
        {"a 300 ms press then another 100 ms later: no double tap, one tap for the second",
         {{'P', 0}, {'R', 300}, {'P', 400}, {'R', 450}},
         {"single-tap@800"}},
        {"a tap right after a double tap is swallowed by the cooldown",
         {{'P', 0}, {'R', 50}, {'P', 150}, {'R', 200}, {'P', 450}, {'R', 500}},
         {"double-tap@150"}},
        {"a tap once the cooldown is over counts again",
         {{'P', 0}, {'R', 50}, {'P', 150}, {'R', 200}, {'P', 700}, {'R', 750}},
         {"double-tap@150", "single-tap@1100"}},
        {"a double tap's second press held long never becomes a hold",
         {{'P', 0}, {'R', 100}, {'P', 200}, {'R', 1500}},
         {"double-tap@200"}},
        {"a release without a press acts as a short press", {{'R', 0}}, {"single-tap@350"}},
        {"a hold then a quick tap: the tap is not paired with the hold",
         {{'P', 0}, {'R', 600}, {'P', 700}, {'R', 750}},
         {"hold-start@400", "hold-end@600", "single-tap@1100"}},
    };
    for (const auto &[name, edges, expected] : cases)
        EXPECT_EQ(play(edges), expected) << name;
}

TEST(HotkeyGestureDetectorTest, DisposeStopsPendingGestures)
{
    auto clock = std::make_shared<test::FakeClock>();
    test::ManualTimers timers(clock);
    int fired = 0;
    HotkeyGestureDetector detector({.onHoldStart = [&] { ++fired; }, .onSingleTap = [&] { ++fired; }}, clock,
                                   timers.factory());
    detector.onPress();
    detector.dispose();
    // The press alone would have become a hold at 400 ms.
    timers.advanceTo(1s);
    detector.onRelease();
    detector.dispose();
    // A release at 1 s would have become a tap at 1350 ms; the second dispose shows that repeating
    // it does no harm.
    timers.advanceTo(2s);
    EXPECT_EQ(fired, 0);
}

} // namespace
} // namespace orvane
