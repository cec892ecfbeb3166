/*
 * Checks when ProviderContainer builds, caches, rebuilds and disposes values, using a small graph
 * of providers at file scope. A name cell feeds a greeting and the greeting feeds a banner, so a
 * change of the name has to travel through two steps. Other providers cover a single read, a
 * notifier, a cycle and a factory that fails. Several factories and dispose callbacks write to one
 * shared journal, whose order the tests compare. Each test makes its own container, so built
 * values do not pass from one test to the next, but the journal does and must be cleared.
 */
#include "core/providers/provider_container.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace orvane {
namespace {

// Records every factory run and disposal so tests can see when values are built and torn down.
struct Journal
{
    QStringList events;
};
// Global because the factories below are fixed at file scope and have no test object to write to.
Journal journal;

// The label is made from the inputs of the factory, so it shows which version of them a value was
// built with.
struct Service
{
    QString label;
};

class CounterNotifier final : public StateNotifier<int>
{
public:
    CounterNotifier()
        : StateNotifier(0)
    {
    }
    // Going through setState() is what lets watchers of the counter learn of the new value.
    void increment() { setState(state() + 1); }
};

const StateProvider<QString> nameCell{"nameCell", [](ProviderRef &) {
                                          journal.events << "create nameCell";
                                          // The value a container starts with, until set()
                                          // replaces it or an override takes its place.
                                          return QStringLiteral("first");
                                      }};

// Watches the cell: rebuilt whenever the name changes.
const Provider<Service> greetingProvider{
    "greetingProvider", [](ProviderRef &ref) {
        // watch() both returns the name and ties this greeting to it. The journal line comes after
        // it, so a first build shows the cell before the greeting.
        const QString name = ref.watch(nameCell);
        journal.events << "create greeting(" + name + ")";
        // The name is captured by copy, so after a change to "second" the callback still reports
        // "dispose greeting(first)".
        ref.onDispose([name] { journal.events << "dispose greeting(" + name + ")"; });
        return std::make_shared<Service>(Service{"hello " + name});
    }};

// Watches the greeting, so a name change reaches it through one more step.
const Provider<Service> bannerProvider{"bannerProvider", [](ProviderRef &ref) {
                                           const auto greeting = ref.watch(greetingProvider);
                                           journal.events << "create banner";
                                           ref.onDispose([] { journal.events << "dispose banner"; });
                                           return std::make_shared<Service>(
                                               Service{"[" + greeting->label + "]"});
                                       }};

// Reads the cell once: never rebuilt by a name change.
const Provider<Service> snapshotProvider{"snapshotProvider", [](ProviderRef &ref) {
                                             journal.events << "create snapshot";
                                             // read() gives the current name without a tie to the
                                             // cell, in contrast to watch() above.
                                             return std::make_shared<Service>(
                                                 Service{"snapshot " + ref.read(nameCell)});
                                         }};

const NotifierProvider<CounterNotifier> counterProvider{
    "counterProvider", [](ProviderRef &) { return std::make_shared<CounterNotifier>(); }};

const Provider<Service> counterLabelProvider{
    "counterLabelProvider", [](ProviderRef &ref) {
        // Watching a notifier provider yields the state, here an int, while reading it from the
        // container yields the notifier itself.
        const int count = ref.watch(counterProvider);
        journal.events << QStringLiteral("create counterLabel(%1)").arg(count);
        return std::make_shared<Service>(Service{QString::number(count)});
    }};

// Declared ahead so that the factory of cycleA can name cycleB. The factories run on a read, when
// both constants exist.
extern const Provider<Service> cycleB;
const Provider<Service> cycleA{"cycleA", [](ProviderRef &ref) { return ref.watch(cycleB); }};
const Provider<Service> cycleB{"cycleB", [](ProviderRef &ref) { return ref.watch(cycleA); }};

// How many of the next runs of the flaky factory throw.
int failuresLeft = 0;
const Provider<Service> flakyProvider{"flakyProvider", [](ProviderRef &ref) {
                                          // Registered before the possible throw, so that a failed
                                          // run leaves something to undo.
                                          ref.onDispose([] { journal.events << "dispose flaky"; });
                                          // With 1 left, the first run compares 1 > 0, throws and
                                          // leaves 0; the next compares 0 > 0 and succeeds.
                                          // Further runs only go below zero and succeed too.
                                          if (failuresLeft-- > 0)
                                              throw std::runtime_error("not yet");
                                          return std::make_shared<Service>(Service{"ready"});
                                      }};

class ProviderContainerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Journal and failure count are globals, so what an earlier test left in them is reset
        // here.
        journal.events.clear();
        failuresLeft = 0;
    }
};

TEST_F(ProviderContainerTest, CreatesValuesLazilyAndOnce)
{
    ProviderContainer container;
    // Asking whether a value exists must not build it, which the empty journal confirms.
    EXPECT_FALSE(container.exists(greetingProvider));
    EXPECT_TRUE(journal.events.isEmpty());

    const auto first = container.read(greetingProvider);
    const auto second = container.read(greetingProvider);

    // Compares pointers: both reads return the same object, not two equal ones.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->label, "hello first");
    EXPECT_TRUE(container.exists(greetingProvider));
    EXPECT_EQ(journal.events, QStringList({"create nameCell", "create greeting(first)"}));
}

TEST_F(ProviderContainerTest, WatchedChangeRebuildsDependentsAndTellsListeners)
{
    ProviderContainer container;
    QStringList seen;
    const auto subscription
        = container.listen(bannerProvider, [&] { seen << container.read(bannerProvider)->label; });
    // Builds the banner, with the greeting and the cell below it, and then the snapshot; clearing
    // the journal afterwards leaves just the effects of the change.
    container.read(bannerProvider);
    container.read(snapshotProvider);
    journal.events.clear();

    container.set(nameCell, QStringLiteral("second"));

    // The listened banner is rebuilt at once, through a fresh greeting; the old ones are disposed first.
    EXPECT_EQ(seen, QStringList({"[hello second]"}));
    // Disposal follows the change, the greeting before the banner that watches it, and both are
    // gone before anything is built. This differs from disposal of the whole container, which runs
    // in reverse creation order.
    EXPECT_EQ(journal.events,
              QStringList(
                  {"dispose greeting(first)", "dispose banner", "create greeting(second)", "create banner"}));
    // A value that only read the cell keeps what it saw.
    EXPECT_EQ(container.read(snapshotProvider)->label, "snapshot first");
}

TEST_F(ProviderContainerTest, UnlistenedDependentIsRebuiltOnItsNextRead)
{
    ProviderContainer container;
    container.read(greetingProvider);
    journal.events.clear();

    container.set(nameCell, QStringLiteral("second"));
    // Without a listener the change disposes the greeting but builds nothing; the factory waits
    // for the read below.
    EXPECT_EQ(journal.events, QStringList({"dispose greeting(first)"}));
    EXPECT_FALSE(container.exists(greetingProvider));

    EXPECT_EQ(container.read(greetingProvider)->label, "hello second");
}

TEST_F(ProviderContainerTest, WatchingANotifierFollowsItsState)
{
    ProviderContainer container;
    int changes = 0;
    const auto subscription = container.listen(counterLabelProvider, [&] { ++changes; });
    EXPECT_EQ(container.read(counterLabelProvider)->label, "0");

    container.read(counterProvider)->increment();
    // The two steps, 0 to 1 and 1 to 2, each rebuild the label and reach the listener, so two
    // changes are counted. The first read above counts as none.
    container.read(counterProvider)->increment();

    EXPECT_EQ(container.read(counterLabelProvider)->label, "2");
    EXPECT_EQ(changes, 2);
}

TEST_F(ProviderContainerTest, CancelledSubscriptionHearsNothingAndMayOutliveTheContainer)
{
    // Declared outside the block so that it outlives the container.
    ProviderSubscription survivor;
    {
        ProviderContainer container;
        int calls = 0;
        auto subscription = container.listen(nameCell, [&] { ++calls; });
        container.set(nameCell, QStringLiteral("a"));
        subscription.cancel();
        container.set(nameCell, QStringLiteral("b"));
        // Only "a" was heard; "b" came after the cancellation.
        EXPECT_EQ(calls, 1);
        survivor = container.listen(nameCell, [] {});
    }
    survivor.cancel(); // the container is gone: nothing to do, nothing to crash
}

TEST_F(ProviderContainerTest, OverridesReplaceFactories)
{
    auto fixed = std::make_shared<Service>(Service{"fixed"});
    ProviderContainer container{
        greetingProvider.overrideWithValue(fixed),
        snapshotProvider.overrideWith(
            [](ProviderRef &) { return std::make_shared<Service>(Service{"custom"}); }),
        nameCell.overrideWithValue(QStringLiteral("overridden")),
    };

    // The container hands out the very object it was given.
    EXPECT_EQ(container.read(greetingProvider), fixed);
    EXPECT_EQ(container.read(snapshotProvider)->label, "custom");
    EXPECT_EQ(container.read(nameCell), "overridden");
    // The banner is not overridden: its own factory runs and watches the replaced greeting.
    EXPECT_EQ(container.read(bannerProvider)->label, "[fixed]");
    // The greeting's factory never ran, so neither its creation nor a dispose callback of it can
    // appear.
    EXPECT_TRUE(journal.events.filter("greeting").isEmpty());
}

TEST_F(ProviderContainerTest, DisposalRunsInReverseCreationOrder)
{
    ProviderContainer container;
    container.read(bannerProvider); // creates the cell, the greeting, then the banner
    // failuresLeft is 0, so this succeeds and becomes the newest value.
    container.read(flakyProvider);
    journal.events.clear();

    container.dispose();

    // Creation went cell, greeting, banner, flaky. The cell registers no dispose callback, so
    // three events remain.
    EXPECT_EQ(journal.events, QStringList({"dispose flaky", "dispose banner", "dispose greeting(first)"}));
    // A disposed container refuses reads instead of building values that nobody would dispose.
    EXPECT_THROW(container.read(greetingProvider), std::logic_error);
    container.dispose(); // a second disposal does nothing
    EXPECT_EQ(journal.events.size(), 3);
}

TEST_F(ProviderContainerTest, DependencyCycleIsRefused)
{
    ProviderContainer container;
    // Building cycleA asks for cycleB, which asks for cycleA while that is still being built. The
    // container has to notice this, as the factories would otherwise call each other without end.
    EXPECT_THROW(container.read(cycleA), std::logic_error);
}

TEST_F(ProviderContainerTest, FailedFactoryLeavesNothingAndIsRetried)
{
    ProviderContainer container;
    failuresLeft = 1;

    // The factory's own exception type reaches the caller.
    EXPECT_THROW(container.read(flakyProvider), std::runtime_error);
    EXPECT_FALSE(container.exists(flakyProvider));
    // What the failed attempt registered was undone at once.
    EXPECT_EQ(journal.events, QStringList({"dispose flaky"}));

    // The failure was not cached: this read runs the factory again, now with failuresLeft at 0.
    EXPECT_EQ(container.read(flakyProvider)->label, "ready");
}

} // namespace
} // namespace orvane
