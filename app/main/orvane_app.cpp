#include "main/orvane_app.h"

#include "core/controls/progress_spinner.h"

#include <QGridLayout>
#include <QStackedLayout>

namespace orvane {

namespace {

// An empty page with a spinner in its centre.
QWidget *createLoadingPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("loadingPage"));
    auto *layout = new QGridLayout(page);
    layout->addWidget(new ProgressSpinner, 0, 0, Qt::AlignCenter);
    return page;
}

} // namespace

OrvaneApp::OrvaneApp(QWidget *parent)
    : QWidget(parent)
    , screens_(new QStackedLayout(this))
{
    screens_->addWidget(createLoadingPage());
}

} // namespace orvane
