#include "main_window.h"

#include <QCloseEvent>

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
    // The app lives on in the tray; closing only hides the window.
    event->ignore();
    hide();
}

} // namespace orvane
