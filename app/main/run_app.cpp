#include "main/run_app.h"

#include "core/errors/uncaught_errors.h"
#include "core/logging/console_output.h"
#include "core/platform/command_line_inbox.h"
#include "core/platform/platform_components_provider.h"
#include "core/platform/window_manager.h"
#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "main/command_line_actions.h"
#include "main/main_screen_startup.h"
#include "main/orvane_app.h"

#include <QTimer>

namespace orvane {

OrvaneApp &startApp(ProviderContainer &container, const PlatformComponents &components, bool hidden)
{
    // Read first, so that every later failure has somewhere to go.
    const auto reporter = container.read(errorReporterProvider);
    UncaughtErrors::setHandler(
        [reporter](std::exception_ptr error, const QString &source, const QString &stack) {
            reporter->captureException(error, {{QStringLiteral("source"), source}}, stack);
        });

    container.set(platformComponentsProvider, components);
    components.windowManager->setPreventClose(true);
    auto *root = new OrvaneApp;
    components.windowManager->setRootView(root);
    if (!hidden)
        components.windowManager->show();
    return *root;
}

int runApp(QApplication &application, const PlatformComponents &components, const LaunchOptions &launch)
{
    ProviderContainer container;
    MainScreenStartup startup(container);
    CommandLineActions actions(container);
    try {
        // A dictation command keeps the window closed: the window in front is where its text goes.
        const bool forCommand = launch.request.action != CommandLineRequest::Action::show;
        const bool hidden = launch.request.hidden || forCommand;
        const OrvaneApp &root = startApp(container, components, hidden);
        if (!launch.notice.isEmpty()) {
            // Said once, by the instance that stays: to the terminal it was started from and to the log.
            writeErrorLine(launch.notice);
            container.read(loggerProvider)->warning(launch.notice);
        }
        if (components.commandLineInbox) {
            components.commandLineInbox->setReceiver(
                [&actions](const QStringList &arguments) { actions.performHandedOver(arguments); });
        }
        if (forCommand)
            actions.perform(launch.request);
        const auto startDesktopServices = [&startup, &container] {
            detach(startup.run(), container.read(loggerProvider),
                   QStringLiteral("start the desktop services"));
        };
        // A hidden window draws no frame: its desktop services start as soon as the event loop runs.
        if (hidden)
            QTimer::singleShot(0, &root, startDesktopServices);
        else
            QObject::connect(&root, &OrvaneApp::firstFrameDrawn, &root, startDesktopServices,
                             Qt::SingleShotConnection);
    } catch (...) {
        UncaughtErrors::report(std::current_exception(), UncaughtErrors::kGuardedContextSource);
        return EXIT_FAILURE;
    }
    const int exitCode = application.exec();
    if (components.commandLineInbox)
        components.commandLineInbox->setReceiver({});
    startup.release();
    // The reporter dies with the container; anything later goes to stderr.
    UncaughtErrors::setHandler({});
    container.dispose();
    return exitCode;
}

} // namespace orvane
