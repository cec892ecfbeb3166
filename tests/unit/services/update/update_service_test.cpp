/*
 * Tests the update service over loopback: which feed answers lead to an offer, and what a download
 * leaves in the folder, the log and the file revealer. Every case builds its own rig, so files,
 * log entries and requests do not carry over. The rig runs as version 1.0.1 and allows 400 ms of
 * silence and 1 MiB per download, and the inputs are chosen around these numbers. A failed check
 * or download comes back as an empty result with a log entry, not as an exception.
 */
#include "update_rig.h"

#include "services/update/download_target.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using fakes::ScriptedResponse;
using test::UpdateRig;

TEST(UpdateServiceTest, OffersTheFeedsReleaseOnlyWhenItIsNewerAndComplete)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        int status;
        std::optional<ReleaseInfo> offered;
        const char *warning; // part of the logged warning, or null for none
    };
    // There are three outcomes. A newer and complete release is offered; an answer that is
    // readable but of no use, such as the running version 1.0.1 or a missing address, is passed
    // over in silence; a 404 or a body of the wrong form gives a warning. An empty body and a 203
    // count as silent too, even though the 203 carries version 9.0.0.
    const QList<Case> cases{
        {"newer", R"({"version":"1.0.2","download_url":"https://x/a.dmg","release_date":"2026-01-01"})", 200,
         ReleaseInfo{"1.0.2", "https://x/a.dmg"}, nullptr},
        {"same", R"({"version":"1.0.1","download_url":"https://x/a.dmg"})", 200, std::nullopt, nullptr},
        {"no download address", R"({"version":"9.0.0"})", 200, std::nullopt, nullptr},
        {"version not a text", R"({"version":2,"download_url":"https://x/a"})", 200, std::nullopt, nullptr},
        {"another 2xx", R"({"version":"9.0.0","download_url":"https://x/a"})", 203, std::nullopt, nullptr},
        {"empty body", "", 200, std::nullopt, nullptr},
        {"not found", R"({"error":"none"})", 404, std::nullopt, "Update check failed: GET "},
        {"not JSON", "<html>", 200, std::nullopt,
         "Update check failed: orvane::UndecodableDataError: the release feed's answer is not JSON"},
        {"not an object", "[1]", 200, std::nullopt, "not a JSON object"},
    };
    for (const Case &feed : cases) {
        UpdateRig rig;
        rig.offer(feed.body, feed.status);
        EXPECT_EQ(test::awaitTask(rig.service->checkForUpdate()), feed.offered) << feed.name;
        const QStringList warnings = rig.logger->withLevel("WARN");
        if (feed.warning) {
            // Exactly one warning, so a failure logged twice is caught as well; the size is
            // asserted because first() needs an entry.
            ASSERT_EQ(warnings.size(), 1) << feed.name;
            EXPECT_TRUE(warnings.first().contains(feed.warning))
                << feed.name << ": " << warnings.first().toStdString();
        } else {
            EXPECT_TRUE(warnings.isEmpty()) << feed.name;
        }
    }
}

TEST(UpdateServiceTest, AsksNothingWhileOfflineAndGivesUpOnASilentFeed)
{
    UpdateRig offline(/*online=*/false);
    // The feed holds a newer release, so the empty result can only come from being offline, and
    // the empty request list shows that the server was not even asked.
    offline.offer(R"({"version":"2.0.0","download_url":"https://x/a"})");
    EXPECT_FALSE(test::awaitTask(offline.service->checkForUpdate()));
    EXPECT_TRUE(offline.server.requests().isEmpty());

    UpdateRig silent;
    ScriptedResponse late = ScriptedResponse::json(R"({"version":"2.0.0","download_url":"https://x/a"})");
    // Two seconds is far beyond the rig's 400 ms limit, so the service must give up before the
    // answer comes.
    late.delay = 2s;
    silent.server.respondWith(UpdateRig::kFeedPath, late);
    EXPECT_FALSE(test::awaitTask(silent.service->checkForUpdate()));
    EXPECT_TRUE(silent.logger->withLevel("WARN").first().contains("no answer within 400 ms"));
}

TEST(UpdateServiceTest, SavesThePackageUnderItsNameAndShowsItWithProgressWhetherOrNotItsSizeIsAnnounced)
{
    for (const bool announced : {true, false}) {
        UpdateRig rig;
        // About half a second: Qt reports progress at most every 100 ms, and some must come on the way.
        const QByteArray package = test::packageBytes(256 * 1024);
        // The pause of 60 ms between chunks stays well under the 400 ms of silence allowed, so
        // this slow transfer must not be taken for a stalled one.
        ScriptedResponse answer{
            .body = package, .omitContentLength = !announced, .chunkPause = 60ms, .chunkBytes = 32 * 1024};
        rig.server.respondWith("/releases/Orvane-1.2.0.tar.gz", answer);
        QList<QPair<qint64, qint64>> progress;
        const auto path = test::awaitTask(rig.service->downloadAndOpen(
            rig.url("/releases/Orvane-1.2.0.tar.gz"), "1.2.0", [&](qint64 received, qint64 total) {
                progress.append({received, total});
            }));

        ASSERT_TRUE(path) << "announced " << announced;
        EXPECT_EQ(*path, rig.downloads.filePath("Orvane-1.2.0.tar.gz"));
        QFile saved(*path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), package);
        // The saved package must carry no execute bit, for the user, the group or others.
        EXPECT_FALSE(saved.permissions() & (QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther));
        EXPECT_EQ(rig.filesInDownloads(), QStringList{"Orvane-1.2.0.tar.gz"}) << "no temporary file is left";
        EXPECT_EQ(rig.revealer.revealed, QStringList{*path});
        ASSERT_GT(progress.size(), 2);
        EXPECT_LT(progress.first().first, package.size()) << "reported on the way, not only at the end";
        EXPECT_EQ(progress.last().first, package.size());
        // Without an announced size the total is reported as -1, which a caller must not use as a
        // divisor.
        EXPECT_EQ(progress.first().second, announced ? package.size() : -1);
    }
}

TEST(UpdateServiceTest, LeavesNoPartialFileAndKeepsAnEarlierDownloadWhenADownloadFails)
{
    struct Case
    {
        const char *name;
        ScriptedResponse answer;
        const char *reason;
    };
    const QByteArray package = test::packageBytes(300 * 1024);
    // Announces 2147483648 bytes, far over the limit of 1 << 20, but carries only four, so the
    // refusal has to come from the header and not from counting. The server's own length header is
    // left out in favour of this one.
    ScriptedResponse announcedHuge{
        .body = "tiny", .headers = {{"Content-Length", "2147483648"}}, .omitContentLength = true};
    // The 300 KiB package is within the limit, so its cases fail only for the reason named: a cut
    // after 100 KiB, or a pause of 1 s against the 400 ms allowed. The 2 MiB body announces no
    // size, so it can be stopped only by counting what arrives.
    const QList<Case> cases{
        {"cut off mid-way", {.body = package, .chunkPause = 10ms, .cutAfterBytes = 100 * 1024}, "closed"},
        {"not found", {.status = 404, .body = "gone"}, "HTTP 404"},
        {"announced larger than the limit", announcedHuge, "larger than"},
        {"larger than the limit without saying so",
         {.body = test::packageBytes(2 << 20),
          .omitContentLength = true,
          .chunkPause = 1ms,
          .chunkBytes = 256 * 1024},
         "larger than"},
        {"silent half-way",
         {.body = package, .chunkPause = 1s, .chunkBytes = 100 * 1024},
         "nothing received for 400 ms"},
    };
    for (const Case &failing : cases) {
        UpdateRig rig;
        {
            // An earlier file under the very name the download will use; writing straight to the
            // target would destroy it. The block closes the file, and so flushes it, before the
            // download begins.
            QFile earlier(rig.downloads.filePath("Orvane-1.2.0.tar.gz"));
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("the earlier download");
        }
        rig.server.respondWith("/releases/Orvane-1.2.0.tar.gz", failing.answer);
        const auto path = test::awaitTask(
            rig.service->downloadAndOpen(rig.url("/releases/Orvane-1.2.0.tar.gz"), "1.2.0", {}));

        EXPECT_FALSE(path) << failing.name;
        // The listing includes hidden files, so a temporary file left behind would show up here.
        EXPECT_EQ(rig.filesInDownloads(), QStringList{"Orvane-1.2.0.tar.gz"}) << failing.name;
        QFile earlier(rig.downloads.filePath("Orvane-1.2.0.tar.gz"));
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), "the earlier download") << failing.name;
        EXPECT_TRUE(rig.revealer.revealed.isEmpty()) << failing.name;
        const QStringList errors = rig.logger->withLevel("ERROR");
        ASSERT_EQ(errors.size(), 1) << failing.name;
        EXPECT_TRUE(errors.first().startsWith("ERROR Update download failed: ")) << failing.name;
        EXPECT_TRUE(errors.first().contains(failing.reason, Qt::CaseInsensitive))
            << failing.name << ": " << errors.first().toStdString();
    }
}

TEST(UpdateServiceTest, FollowsOnlyRedirectsThatStayOnHttpsOrThisMachine)
{
    UpdateRig rig;
    rig.server.respondWith(
        "/download/latest",
        {.status = 302, .headers = {{"Location", rig.url("/files/Orvane-2.0.0.tar.gz").toUtf8()}}});
    rig.server.respondWith("/files/Orvane-2.0.0.tar.gz", {.body = "package"});
    // This target is plain http on another host, unlike the loopback address above, which is http
    // too but stays on this machine.
    rig.server.respondWith(
        "/elsewhere",
        {.status = 302, .headers = {{"Location", "http://orvane.example/Orvane-2.0.0.tar.gz"}}});

    const auto followed
        = test::awaitTask(rig.service->downloadAndOpen(rig.url("/download/latest"), "2.0.0", {}));
    EXPECT_EQ(followed, rig.downloads.filePath("Orvane-2.0.0.tar.gz")) << "named after where it came from";

    EXPECT_FALSE(test::awaitTask(rig.service->downloadAndOpen(rig.url("/elsewhere"), "2.0.0", {})));
    EXPECT_TRUE(
        rig.logger->withLevel("ERROR").last().contains("refusing a redirect to http://orvane.example"));
    // The same rule holds for the first address, not only for one reached through a redirect.
    EXPECT_FALSE(
        test::awaitTask(rig.service->downloadAndOpen("http://orvane.example/a.tar.gz", "2.0.0", {})));
    // The redirecting address itself was requested once; the refusal comes when its answer names
    // the target.
    EXPECT_EQ(rig.server.requestsTo("/elsewhere").size(), 1);
    EXPECT_EQ(rig.filesInDownloads(), QStringList{"Orvane-2.0.0.tar.gz"});
}

TEST(UpdateServiceTest, SavesIntoDownloadsUnderTheWorkingFolderWhenHomeIsUnset)
{
    UpdateRig rig;
    rig.server.respondWith("/releases/Orvane-1.2.0.tar.gz", {.body = "package"});
    // A service of its own, with no downloads folder in its settings, so it has to work the folder
    // out from the environment and the rig's temporary folder plays no part.
    UpdateService service({.feedUrl = rig.url(UpdateRig::kFeedPath), .runningVersion = "1.0.1"}, rig.logger,
                          rig.connectivity, [&rig] { return &rig.revealer; });

    QTemporaryDir workingDir;
    // The working folder and HOME belong to the whole process. Both are put back right after the
    // download, before the checks, so that later tests do not see the change and the temporary
    // folder is no longer the current one when it is deleted.
    const QString previousDir = QDir::currentPath();
    const QByteArray home = qgetenv("HOME");
    ASSERT_TRUE(QDir::setCurrent(workingDir.path()));
    qunsetenv("HOME");
    const auto path
        = test::awaitTask(service.downloadAndOpen(rig.url("/releases/Orvane-1.2.0.tar.gz"), "1.2.0", {}));
    qputenv("HOME", home);
    QDir::setCurrent(previousDir);

    EXPECT_EQ(path, QDir(workingDir.path()).filePath("Downloads/Orvane-1.2.0.tar.gz"));
    // The temporary folder starts out empty, so the service must also have created Downloads
    // inside it.
    EXPECT_TRUE(QFile::exists(QDir(workingDir.path()).filePath("Downloads/Orvane-1.2.0.tar.gz")));
}

} // namespace
} // namespace orvane
