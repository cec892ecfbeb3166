#include "main_window.h"

#include <QCloseEvent>
#include <QSystemTrayIcon>

namespace orvane {

namespace {

constexpr QSize kInitialSize{960, 680};

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Orvane"));
    resize(kInitialSize);
}

void MainWindow::setRootView(QWidget *rootView)
{
    setCentralWidget(rootView);
}

void MainWindow::setPreventClose(bool preventClose)
{
    preventClose_ = preventClose;
}

void MainWindow::show()
{
    // A minimised window comes back too: "show" means the user wants to see it.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    QMainWindow::show();
}

void MainWindow::focus()
{
    raise();
    activateWindow();
}

void MainWindow::hide()
{
    QMainWindow::hide();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!preventClose_) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The app lives on; closing only takes the window off the screen. Without a tray to bring it back
    // from, it is minimised instead, so the task bar still offers it.
    event->ignore();
    if (QSystemTrayIcon::isSystemTrayAvailable())
        hide();
    else
        showMinimized();
}

} // namespace orvane
