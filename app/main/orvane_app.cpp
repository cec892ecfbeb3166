#include "main/orvane_app.h"

#include "ui/controls/app_loading_indicator.h"

#include <QGridLayout>
#include <QStackedLayout>
#include <QTimer>

namespace orvane {

namespace {

// An empty page with a spinner in its centre.
QWidget *createLoadingPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("loadingPage"));
    auto *layout = new QGridLayout(page);
    layout->addWidget(new AppLoadingIndicator, 0, 0, Qt::AlignCenter);
    return page;
}

} // namespace

OrvaneApp::OrvaneApp(QWidget *parent)
    : QWidget(parent)
    , screens_(new QStackedLayout(this))
{
    screens_->addWidget(createLoadingPage());
}

void OrvaneApp::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (drawn_)
        return;
    drawn_ = true;
    // After this frame is finished, not in the middle of it.
    QTimer::singleShot(0, this, &OrvaneApp::firstFrameDrawn);
}

} // namespace orvane
