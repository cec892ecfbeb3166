#include "main/run_app.h"

#include "core/errors/uncaught_errors.h"
#include "core/platform/platform_components_provider.h"
#include "core/platform/window_manager.h"
#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "main/app_bindings.h"
#include "main/app_startup.h"
#include "main/orvane_app.h"
#include "ui/theme/app_theme.h"

#include <QApplication>

namespace orvane {

OrvaneApp &startApp(ProviderContainer &container, const PlatformComponents &components, AppStartup &startup)
{
    // Read first, so that every later failure has somewhere to go.
    const auto reporter = container.read(errorReporterProvider);
    UncaughtErrors::setHandler(
        [reporter](std::exception_ptr error, const QString &source, const QString &stack) {
            reporter->captureException(error, {{QStringLiteral("source"), source}}, stack);
        });

    AppTheme::apply(*qApp, *container.read(loggerProvider));
    container.set(platformComponentsProvider, components);
    components.windowManager->setPreventClose(true);
    auto *root = new OrvaneApp;
    components.windowManager->setRootView(root);
    components.windowManager->show();

    const auto logger = container.read(loggerProvider);
    // Not tied to the window: one that is started hidden, sits on another workspace or is mapped late
    // still leaves the app with its hotkeys and tray.
    detach(startup.run(), logger, QStringLiteral("start the app"));
    QObject::connect(
        root, &OrvaneApp::firstFrameDrawn, root,
        [&startup, logger] { detach(startup.onFirstFrame(), logger, QStringLiteral("first frame duties")); },
        Qt::SingleShotConnection);
    return *root;
}

int runApp(QApplication &application, const PlatformComponents &components)
{
    ProviderContainer container(withAppBindings());
    AppStartup startup(container);
    try {
        startApp(container, components, startup);
    } catch (...) {
        UncaughtErrors::report(std::current_exception(), UncaughtErrors::kGuardedContextSource);
        return EXIT_FAILURE;
    }
    const int exitCode = application.exec();
    startup.release();
    // The reporter dies with the container; anything later goes to stderr.
    UncaughtErrors::setHandler({});
    container.dispose();
    return exitCode;
}

} // namespace orvane
