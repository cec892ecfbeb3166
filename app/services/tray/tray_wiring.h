#pragma once

#include "core/logging/app_logger.h"
#include "core/services/session_controls.h"
#include "services/tray/tray_service.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

namespace orvane {

class WindowManager;

// What the tray's items do: toggle a recording, start a quick note in a new note, show the window or
// the settings, quit after the recording has stopped. It also keeps the icon on the session's status.
class TrayWiring final : public QObject
{
    Q_OBJECT

public:
    // The screens the tray opens on top of the main window; empty when no screen is mounted yet.
    struct Navigation
    {
        std::function<void()> openNotes{};
        std::function<void()> openSettings{};
    };

    struct Dependencies
    {
        std::shared_ptr<TrayService> tray{};
        std::shared_ptr<SessionControls> session{};
        WindowManager *window = nullptr;
        // Adds a new note that the quick note's text goes into.
        std::function<void()> createNote{};
        // Ends the event loop with this exit code.
        std::function<void(int)> exitApplication{};
        std::shared_ptr<AppLogger> logger{};
    };

    TrayWiring(Dependencies dependencies, Navigation navigation);

    // Sets the tray up with the callbacks and starts following the session's status.
    void init();

    QCoro::Task<> quickNote();
    // Stops the recording first; if that fails, nothing closes.
    QCoro::Task<> quit();

private:
    void showWindow();

    Dependencies deps_;
    Navigation navigation_;
};

} // namespace orvane
