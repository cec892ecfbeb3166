#include "core/errors/console_error_reporter.h"
#include "core/errors/queued_error_reporter.h"
#include "core/providers/core_providers.h"
#include "core/services/connectivity_service_provider.h"

#include "fakes/fake_network_status_source.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

struct ProviderRig
{
    explicit ProviderRig(const QString &backendUrl)
        : container{
            appDataDirProvider.overrideWithValue(std::make_shared<QString>(dataDir.path())),
            workerUrlProvider.overrideWithValue(std::make_shared<QString>(backendUrl)),
            loggerProvider.overrideWithValue(logger),
            connectivityServiceProvider.overrideWith([this](ProviderRef &) {
                return std::make_shared<ConnectivityService>(
                    std::make_unique<fakes::FakeNetworkStatusSource>(ConnectionKinds{ConnectionKind::none}),
                    logger);
            }),
        }
    {
    }
    ~ProviderRig()
    {
        container.dispose();
        test::spinFor(50ms); // lets the queue's closing finish
    }

    QTemporaryDir dataDir;
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    ProviderContainer container;
};

TEST(ErrorReporterProviderTest, WithoutABackendReportsGoToTheConsoleAndNoQueueFileIsMade)
{
    ProviderRig rig(QString{});
    const auto reporter = rig.container.read(errorReporterProvider);
    EXPECT_NE(dynamic_cast<ConsoleErrorReporter *>(reporter.get()), nullptr);
    reporter->captureException(std::make_exception_ptr(std::runtime_error("nowhere to send")), {});
    test::spinFor(100ms);
    EXPECT_TRUE(QDir(rig.dataDir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST(ErrorReporterProviderTest, WithABackendReportsAreQueuedInTheDataFolder)
{
    ProviderRig rig(QStringLiteral("http://127.0.0.1:9"));
    const auto reporter = rig.container.read(errorReporterProvider);
    ASSERT_NE(dynamic_cast<QueuedErrorReporter *>(reporter.get()), nullptr);
    reporter->captureException(std::make_exception_ptr(std::runtime_error("kept for later")), {});
    EXPECT_TRUE(test::waitUntil([&] { return QFile::exists(rig.dataDir.filePath("error_queue.db")); }));
}

} // namespace
} // namespace orvane
