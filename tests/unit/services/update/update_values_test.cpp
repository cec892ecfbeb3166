#include "services/update/download_target.h"
#include "services/update/update_state.h"
#include "services/update/version_comparison.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(VersionComparisonTest, ComparesTheFirstThreePiecesAgainstTheRunningVersion)
{
    struct Case
    {
        const char *feed;
        bool newer;
    };
    for (const Case &version :
         {Case{"1.0.2", true}, Case{"1.0.1", false}, Case{"1.0", false}, Case{"1.0.1.9", false},
          Case{"0.9.9", false}, Case{"1.1.0-beta", true}, Case{"2", false}, Case{"2.0.0", true},
          Case{"1.0.10", true}, Case{"", false}, Case{"1.x.5", true}, Case{"1.0.1-rc", false}})
        EXPECT_EQ(isNewerVersion(version.feed, "1.0.1"), version.newer) << version.feed;
}

TEST(UpdateStateTest, KeepsWhatIsNotGivenAndEmptiesReleaseAndErrorOnlyThroughTheirFlags)
{
    const UpdateState offered = UpdateState{}.copyWith(
        {.latestRelease = ReleaseInfo{"1.2.0", "https://x/a"}, .downloadError = QStringLiteral("failed")});
    EXPECT_EQ(offered.copyWith({.isChecking = true}).latestRelease, offered.latestRelease);
    EXPECT_EQ(offered.copyWith({.latestRelease = std::nullopt}).latestRelease, offered.latestRelease);
    EXPECT_FALSE(offered.copyWith({.clearRelease = true}).latestRelease);
    EXPECT_FALSE(
        offered.copyWith({.latestRelease = ReleaseInfo{"2.0.0", "u"}, .clearRelease = true}).latestRelease)
        << "the flag wins over a release given with it";
    EXPECT_EQ(offered.copyWith({.downloadError = std::nullopt}).downloadError, "failed");
    EXPECT_FALSE(offered.copyWith({.clearError = true}).downloadError);
}

TEST(DownloadTargetTest, NamesThePackageAfterTheAddressOnlyWhenThatIsAPlainFileName)
{
    struct Case
    {
        const char *address;
        const char *version;
        const char *name;
    };
    for (const Case &target : {
             Case{"https://orvane.app/releases/Orvane-1.2.0.tar.gz", "1.2.0", "Orvane-1.2.0.tar.gz"},
             Case{"https://orvane.app/download/latest", "1.2.0", "Orvane-1.2.0"},
             Case{"https://orvane.app/releases/", "1.2.0", "Orvane-1.2.0"},
             Case{"https://orvane.app/r/..%2F..%2F.bashrc", "1.2.0", "Orvane-1.2.0"},
             Case{"https://orvane.app/r/.hidden.tar", "1.2.0", "Orvane-1.2.0"},
             Case{"https://orvane.app/r/a%20b.dmg", "1.2.0", "Orvane-1.2.0"},
             Case{"https://orvane.app/download/latest", "../../1.2.0", "Orvane-update"},
             Case{"https://orvane.app/download/latest", "1.2/0", "Orvane-update"},
         })
        EXPECT_EQ(DownloadTarget::fileNameFor(QUrl(target.address), target.version), target.name)
            << target.address;
}

TEST(DownloadTargetTest, FollowsHttpsAndPlainHttpOnlyOnThisMachine)
{
    struct Case
    {
        const char *address;
        bool allowed;
    };
    for (const Case &source : {Case{"https://orvane.app/a.dmg", true}, Case{"http://127.0.0.1:8080/a", true},
                               Case{"http://localhost/a", true}, Case{"http://[::1]:9/a", true},
                               Case{"http://orvane.app/a.dmg", false}, Case{"ftp://orvane.app/a", false},
                               Case{"file:///etc/passwd", false}, Case{"not an address", false}})
        EXPECT_EQ(DownloadTarget::isAllowedSource(QUrl(source.address)), source.allowed) << source.address;
}

} // namespace
} // namespace orvane
