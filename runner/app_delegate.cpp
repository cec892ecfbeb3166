#include "app_delegate.h"

#include <QApplication>

namespace orvane {

AppDelegate::AppDelegate(QApplication &application)
{
    application.setQuitOnLastWindowClosed(false);
}

} // namespace orvane
