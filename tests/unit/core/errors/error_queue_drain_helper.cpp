// A second program that drains an error queue, so a test can kill it with SIGKILL in the middle of a drain
// and look at what the file kept. Arguments: the queue file, the backend's origin. It captures one report
// of its own, which starts the drain at once, and runs until it is killed.
#include "core/errors/queued_error_reporter.h"
#include "core/logging/console_output.h"
#include "core/logging/file_logger.h"
#include "core/utils/qt_one_shot_timer.h"

#include "fakes/fake_network_status_source.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace orvane;
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: error_queue_drain_helper QUEUE_FILE BACKEND_ORIGIN\n", stderr);
        return 2;
    }
    const auto clock = std::make_shared<SystemClock>();
    const auto logger = std::make_shared<FileLogger>(QString(), clock);
    const auto connectivity = std::make_shared<ConnectivityService>(
        std::make_unique<fakes::FakeNetworkStatusSource>(ConnectionKinds{ConnectionKind::ethernet}), logger);
    QueuedErrorReporter reporter(
        {.logger = logger, .connectivity = connectivity, .clock = clock, .timers = &QtOneShotTimer::create},
        arguments.at(2), arguments.at(1));
    reporter.captureException(std::make_exception_ptr(std::runtime_error("helper started")), {});
    return QCoreApplication::exec();
}
