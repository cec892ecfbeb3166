#include "main/run_app.h"

#include "core/errors/uncaught_errors.h"
#include "core/logging/console_output.h"
#include "core/platform/command_line_inbox.h"
#include "core/platform/platform_components_provider.h"
#include "core/platform/window_manager.h"
#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "main/app_bindings.h"
#include "main/app_startup.h"
#include "main/command_line_actions.h"
#include "main/main_pages_opener.h"
#include "main/orvane_app.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"

#include <QApplication>

namespace orvane {

OrvaneApp &startApp(ProviderContainer &container, const PlatformComponents &components, AppStartup &startup,
                    bool hidden)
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
    auto *opener = new MainPagesOpener(container);
    auto *root = new OrvaneApp(container, [opener] { return opener->createMainScreen(); });
    opener->setParent(root);
    components.windowManager->setRootView(root);
    if (!hidden)
        components.windowManager->show();

    const auto logger = container.read(loggerProvider);
    // Not tied to the window: one that is started hidden, sits on another workspace or is mapped late
    // still leaves the app with its hotkeys and tray.
    detach(startup.run(opener->navigation()), logger, QStringLiteral("start the app"));
    QObject::connect(
        root, &OrvaneApp::firstFrameDrawn, root,
        [&startup, logger] { detach(startup.onFirstFrame(), logger, QStringLiteral("first frame duties")); },
        Qt::SingleShotConnection);
    return *root;
}

int runApp(QApplication &application, const PlatformComponents &components, const LaunchOptions &launch)
{
    ProviderContainer container(withAppBindings());
    AppStartup startup(container);
    CommandLineActions actions(container);
    try {
        // A dictation command keeps the window closed: the window in front is where its text goes.
        const bool forCommand = launch.request.action != CommandLineRequest::Action::show;
        startApp(container, components, startup, launch.request.hidden || forCommand);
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
