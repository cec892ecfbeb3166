#pragma once

#include <QApplication>

namespace orvane {

// The application object. An exception thrown by a slot or an event handler is caught here, at the
// last frame before Qt's event loop, and handed to the uncaught-error handler instead of ending the
// process.
class GuardedApplication final : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);

    // The name and version every application object of the program carries; the name makes the data
    // folder ~/.local/share/Orvane.
    static void nameApplication();

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace orvane
