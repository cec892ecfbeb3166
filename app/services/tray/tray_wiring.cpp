/*
 * Joins the tray's menu to the session, the window and the app's screens, and passes the session's
 * status back to the tray. init() installs the callbacks first, then the current status, then the
 * subscription. Actions that are coroutines are started through detach with the logger and a name
 * for the action.
 */
#include "services/tray/tray_wiring.h"

#include "core/platform/window_manager.h"
#include "core/utils/detach.h"

#include <QPointer>

namespace orvane {

TrayWiring::TrayWiring(Dependencies dependencies, Navigation navigation)
    : deps_(std::move(dependencies))
    , navigation_(std::move(navigation))
{
}

void TrayWiring::init()
{
    const auto session = deps_.session;
    const auto logger = deps_.logger;
    TrayService::Callbacks callbacks{
        .onToggleRecording
        = [session,
           logger] { detach(session->toggleRecording(), logger, QStringLiteral("tray toggle recording")); },
        .onQuickNote = [this, logger] { detach(quickNote(), logger, QStringLiteral("tray quick note")); },
        .onShowWindow = [this] { showWindow(); },
        .onSettings =
            [this] {
                showWindow();
                if (navigation_.openSettings)
                    navigation_.openSettings();
            },
        .onQuit = [this, logger] { detach(quit(), logger, QStringLiteral("tray quit")); },
    };
    deps_.tray->init(std::move(callbacks));
    // The tray has just drawn its own stored status, so a session already past idle needs this
    // update.
    deps_.tray->updateStatus(session->status());
    // Tied to this wiring's lifetime: the session must not keep the tray (and through its callbacks,
    // itself) alive.
    session->onStatusChanged(this, [this](AppStatus status) { deps_.tray->updateStatus(status); });
}

void TrayWiring::showWindow()
{
    deps_.window->show();
    deps_.window->focus();
}

QCoro::Task<> TrayWiring::quickNote()
{
    showWindow();
    if (navigation_.openNotes)
        navigation_.openNotes();
    // The note must exist before recording starts, because the dictated text goes into it.
    deps_.createNote();
    co_await deps_.session->startRecording(DictationMode::quickNote);
}

QCoro::Task<> TrayWiring::quit()
{
    // This object may be destroyed while the recording stops; the pointer then turns null and no
    // member is touched.
    const QPointer<TrayWiring> self(this);
    co_await deps_.session->stopRecording();
    if (!self)
        co_return;
    deps_.window->setPreventClose(false);
    deps_.window->hide();
    deps_.exitApplication(0);
}

} // namespace orvane
