#include "core/services/connectivity_service.h"
#include "core/services/qt_network_status_source.h"

#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// NetworkManager's State values: 20 disconnected, 70 connected to the internet. Connectivity: 1 none, 4 full.
constexpr auto kOnline = "70 4\n";
constexpr auto kOffline = "20 1\n";

// A private bus of its own, so Qt's NetworkManager backend talks to the fake and not to a real system
// bus; both processes end with the test.
class PrivateBus
{
public:
    PrivateBus()
    {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!daemon_.waitForStarted() || !test::waitUntil([this] { return daemon_.canReadLine(); }, 10s))
            throw std::runtime_error("dbus-daemon did not start");
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        daemon_.kill();
        daemon_.waitForFinished();
    }

    const QString &address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

TEST(NetworkManagerConnectivityTest, FollowsNetworkManagerThroughOfflineAndBackOnline)
{
    PrivateBus bus;
    // Qt reads the system bus's address once, when it first connects to it: that is below.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
    QProcess networkManager;
    networkManager.start(ORVANE_FAKE_NETWORK_MANAGER, {bus.address(), "70", "4"});
    ASSERT_TRUE(test::waitUntil([&] { return networkManager.canReadLine(); }, 10s))
        << networkManager.readAllStandardError().toStdString();

    auto logger = std::make_shared<test::RecordingLogger>();
    ConnectivityService service(std::make_unique<QtNetworkStatusSource>(logger), logger);
    QList<bool> events;
    QObject::connect(&service, &ConnectivityService::statusChanged,
                     [&](bool online) { events.append(online); });
    ASSERT_TRUE(test::waitUntil([&] { return !logger->entries.filter("Connectivity: ").isEmpty(); }));
    EXPECT_EQ(logger->entries.filter("Connectivity: "),
              QStringList{"INFO Connectivity: following the networkmanager backend"});
    test::spinFor(100ms);
    EXPECT_TRUE(service.isOnline());
    EXPECT_TRUE(events.isEmpty()) << "online at start: nothing to announce";

    networkManager.write(kOffline);
    ASSERT_TRUE(test::waitUntil([&] { return events.size() == 1; }));
    EXPECT_FALSE(service.isOnline());

    networkManager.write(kOffline); // the same again
    networkManager.write(kOnline);
    ASSERT_TRUE(test::waitUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events, QList<bool>({false, true}));
    EXPECT_TRUE(service.isOnline());

    service.dispose();
    networkManager.closeWriteChannel();
    EXPECT_TRUE(networkManager.waitForFinished(5000));
}

} // namespace
} // namespace orvane
