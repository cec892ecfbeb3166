#pragma once

#include <QWidget>

namespace orvane {

// A full page pushed over a window (settings, history, notes, ...). It asks to be closed through
// `closeRequested`; the page stack that holds it does the closing, so a page never needs to know
// what lies under it.
class AppPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    void closeRequested();
};

} // namespace orvane
