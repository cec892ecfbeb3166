/*
 * Drives the update notifier through its checks and downloads and reads the outcome from its
 * state. A test scripts the feed before start, because starting checks at once, then waits for
 * settled and moves the manual timers on. Time for the periodic check is faked, but the requests
 * go over real loopback sockets, so waits for answers take real time.
 */
#include "services/update/update_notifier.h"

#include "support/fake_clock.h"
#include "support/manual_timers.h"
#include "update_rig.h"

#include <algorithm>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using fakes::ScriptedResponse;
using test::UpdateRig;

// A notifier over a real update service and the fake feed, with the 6-hour timer in the test's hands.
struct NotifierRig : UpdateRig
{
    // Tests whose feed must name the rig's own server pass an empty feed first, since rig.url
    // needs a built rig, and offer the real one before start.
    explicit NotifierRig(const QByteArray &feed) { offer(feed); }

    UpdateNotifier &start()
    {
        notifier = std::make_unique<UpdateNotifier>(service, logger, clock, timers.factory());
        // Connected after construction, when the first check is already under way, so states holds
        // only the changes that come later.
        QObject::connect(notifier.get(), &StateNotifierBase::stateChanged,
                         [this] { states.append(notifier->state()); });
        return *notifier;
    }

    bool settled() const
    {
        // False before start. As the notifier is already checking when start returns, a wait right
        // after it cannot end too early.
        return notifier && !notifier->state().isChecking && !notifier->state().isDownloading;
    }

    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    // Built from the clock, which must therefore be declared first.
    test::ManualTimers timers{clock};
    std::unique_ptr<UpdateNotifier> notifier;
    QList<UpdateState> states;
};

QByteArray feedOffering(const QString &version, const QString &url)
{
    // The values go in without JSON escaping, so neither may contain a quote or a backslash.
    return QStringLiteral(R"({"version":"%1","download_url":"%2"})").arg(version, url).toUtf8();
}

TEST(UpdateNotifierTest, ChecksAtOnceAndEverySixHoursKeepingOnlyTheLatestAnswer)
{
    NotifierRig rig(feedOffering("1.2.0", "https://orvane.app/download"));
    UpdateNotifier &notifier = rig.start();
    EXPECT_TRUE(notifier.state().isChecking);
    ASSERT_TRUE(test::waitUntil([&] { return rig.settled(); }));
    EXPECT_EQ(notifier.state().latestRelease, (ReleaseInfo{"1.2.0", "https://orvane.app/download"}));
    // An exact match works because the test has not moved the fake clock since the start.
    EXPECT_EQ(notifier.state().lastChecked, toDateTime(rig.clock->wallNow()));
    EXPECT_EQ(rig.logger->withLevel("INFO").filter("Update available"),
              QStringList{"INFO Update available: 1.2.0"});

    // 1.0.1 is the version the rig says is running, so this answer offers nothing newer and has to
    // clear 1.2.0.
    rig.offer(feedOffering("1.0.1", "https://orvane.app/download"));
    // advanceTo takes a point counted from the start, not a step: one second before the check is
    // due there is still one request, at 6h comes the second and at 12h the third.
    rig.timers.advanceTo(6h - 1s);
    EXPECT_EQ(rig.server.requestsTo(UpdateRig::kFeedPath).size(), 1);
    rig.timers.advanceTo(6h);
    // Settled alone could still describe the state before the timer fired, so the request count is
    // awaited with it.
    ASSERT_TRUE(test::waitUntil(
        [&] { return rig.server.requestsTo(UpdateRig::kFeedPath).size() == 2 && rig.settled(); }));
    EXPECT_FALSE(notifier.state().latestRelease) << "a release no longer offered is removed";

    rig.timers.advanceTo(12h);
    ASSERT_TRUE(test::waitUntil([&] { return rig.server.requestsTo(UpdateRig::kFeedPath).size() == 3; }));
}

TEST(UpdateNotifierTest, LaterHidesTheOfferForTheRestOfTheRun)
{
    NotifierRig rig(feedOffering("1.2.0", "https://orvane.app/download"));
    UpdateNotifier &notifier = rig.start();
    ASSERT_TRUE(test::waitUntil([&] { return rig.settled(); }));
    notifier.dismiss();
    rig.offer(feedOffering("2.0.0", "https://orvane.app/download"));
    rig.timers.advanceTo(6h);
    ASSERT_TRUE(test::waitUntil(
        [&] { return rig.server.requestsTo(UpdateRig::kFeedPath).size() == 2 && rig.settled(); }));
    // The later release is still fetched and stored; only the dismissed flag keeps the offer
    // hidden.
    EXPECT_TRUE(notifier.state().dismissed);
    EXPECT_EQ(notifier.state().latestRelease->version, "2.0.0");
}

TEST(UpdateNotifierTest, DownloadsFromTheLatestPageShowingProgressAndOffersTheReleaseAgainAfterwards)
{
    struct Case
    {
        // The address in the feed and the one that must be requested: "/download" leads to
        // "/download/latest", while a direct file address is used as it is. The last field says
        // whether the server sends the size.
        const char *offeredPath;
        const char *fetchedPath;
        bool announced;
    };
    for (const Case &download : {Case{"/download", "/download/latest", true},
                                 Case{"/files/Orvane-1.2.0.dmg", "/files/Orvane-1.2.0.dmg", false}}) {
        NotifierRig rig(QByteArray{});
        rig.offer(feedOffering("1.2.0", rig.url(download.offeredPath)));
        // 256 KiB in chunks of 32 KiB makes 8 chunks, and with 60 ms pauses the transfer takes
        // about half a second, long enough for progress on the way.
        rig.server.respondWith(download.fetchedPath,
                               {.body = test::packageBytes(256 * 1024),
                                .omitContentLength = !download.announced,
                                .chunkPause = 60ms,
                                .chunkBytes = 32 * 1024});
        UpdateNotifier &notifier = rig.start();
        ASSERT_TRUE(test::waitUntil([&] { return rig.settled(); }));
        // Forgets the states of the check, so the list holds only what the download causes.
        rig.states.clear();

        notifier.downloadUpdate();
        notifier.downloadUpdate(); // a second press while one runs does nothing
        ASSERT_TRUE(test::waitUntil([&] { return rig.settled(); }));

        EXPECT_EQ(rig.server.requestsTo(download.fetchedPath).size(), 1) << download.offeredPath;
        QList<double> progress;
        for (const UpdateState &state : std::as_const(rig.states))
            if (state.isDownloading)
                progress.append(state.downloadProgress);
        ASSERT_GT(progress.size(), 1);
        EXPECT_EQ(progress.first(), 0.0);
        // Leaves out the first and last values: of five entries, those at index 1 to 3 remain.
        // With only two entries nothing remains, and the announced case then fails.
        const QList<double> onTheWay = progress.mid(1, progress.size() - 2);
        if (download.announced)
            EXPECT_TRUE(std::any_of(onTheWay.cbegin(), onTheWay.cend(), [](double p) {
                return p > 0.0 && p < 1.0;
            })) << "the bar moves while the bytes arrive";
        else
            EXPECT_EQ(onTheWay, QList<double>(onTheWay.size(), 0.0))
                << "no size: indeterminate until the end";
        EXPECT_EQ(notifier.state().downloadProgress, 1.0);
        EXPECT_FALSE(notifier.state().downloadError);
        EXPECT_TRUE(notifier.state().latestRelease) << "the offer stays";
        EXPECT_EQ(rig.revealer.revealed.size(), 1);
        EXPECT_EQ(rig.logger->withLevel("INFO").filter("Update downloaded to ").size(), 1);
    }
}

TEST(UpdateNotifierTest, AFailedDownloadSaysSoAndTheNextPressClearsTheMessageAndTriesAgain)
{
    NotifierRig rig(QByteArray{});
    rig.offer(feedOffering("1.2.0", rig.url("/files/Orvane-1.2.0.tar.gz")));
    rig.server.respondWith("/files/Orvane-1.2.0.tar.gz", {.status = 404});
    UpdateNotifier &notifier = rig.start();
    ASSERT_TRUE(test::waitUntil([&] { return rig.settled(); }));

    notifier.downloadUpdate();
    ASSERT_TRUE(test::waitUntil([&] { return rig.settled(); }));
    EXPECT_EQ(notifier.state().downloadError, "Download failed. Please try again.");

    rig.server.respondWith("/files/Orvane-1.2.0.tar.gz", {.body = "package"});
    notifier.downloadUpdate();
    // Checked without a wait: the message must go, and the download must be marked as running,
    // within the call itself.
    EXPECT_FALSE(notifier.state().downloadError) << "cleared as the new attempt starts";
    EXPECT_TRUE(notifier.state().isDownloading);
    ASSERT_TRUE(test::waitUntil([&] { return rig.settled(); }));
    EXPECT_FALSE(notifier.state().downloadError);
    EXPECT_TRUE(QFile::exists(rig.downloads.filePath("Orvane-1.2.0.tar.gz")));
}

TEST(UpdateNotifierTest, DropsResultsThatArriveAfterDisposal)
{
    NotifierRig rig(QByteArray{});
    ScriptedResponse slow = ScriptedResponse::json(feedOffering("1.2.0", "https://orvane.app/download"));
    // 200 ms is below the rig's 400 ms limit, so a real answer arrives during the spin below, and
    // not a timeout.
    slow.delay = 200ms;
    rig.server.respondWith(UpdateRig::kFeedPath, slow);
    UpdateNotifier &notifier = rig.start();
    notifier.dispose();
    test::spinFor(400ms);
    EXPECT_FALSE(notifier.state().latestRelease);
    // The one request counted is the check made at the start; a timer still alive after disposal
    // would add a second here.
    rig.timers.advanceTo(6h);
    test::spinFor(50ms);
    EXPECT_EQ(rig.server.requestsTo(UpdateRig::kFeedPath).size(), 1) << "no check after disposal";
}

} // namespace
} // namespace orvane
