#include "main/run_app.h"

#include "core/errors/uncaught_errors.h"
#include "core/platform/window_manager.h"
#include "core/providers/core_providers.h"
#include "main/orvane_app.h"

namespace orvane {

void startApp(ProviderContainer &container, const PlatformComponents &components)
{
    // Read first, so that every later failure has somewhere to go.
    const auto reporter = container.read(errorReporterProvider);
    UncaughtErrors::setHandler(
        [reporter](std::exception_ptr error, const QString &source, const QString &stack) {
            reporter->captureException(error, {{QStringLiteral("source"), source}}, stack);
        });

    components.windowManager->setPreventClose(true);
    components.windowManager->setRootView(new OrvaneApp);
    components.windowManager->show();
}

int runApp(QApplication &application, const PlatformComponents &components)
{
    ProviderContainer container;
    try {
        startApp(container, components);
    } catch (...) {
        UncaughtErrors::report(std::current_exception(), UncaughtErrors::kGuardedContextSource);
        return EXIT_FAILURE;
    }
    const int exitCode = application.exec();
    // The reporter dies with the container; anything later goes to stderr.
    UncaughtErrors::setHandler({});
    container.dispose();
    return exitCode;
}

} // namespace orvane
