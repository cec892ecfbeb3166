#pragma once

#include <QWidget>

class QStackedLayout;

namespace orvane {

// The root view inside the main window. It starts on the loading page.
class OrvaneApp final : public QWidget
{
    Q_OBJECT

public:
    explicit OrvaneApp(QWidget *parent = nullptr);

private:
    QStackedLayout *screens_;
};

} // namespace orvane
