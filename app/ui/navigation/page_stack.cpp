/*
 * Keeps the pages in a QStackedLayout whose order is the stack: index 0 is the root and the last
 * index is the top. push() appends, while Escape, pop() and a page's closeRequested all end in
 * remove(), which shows, focuses and announces the new top.
 */
#include "ui/navigation/page_stack.h"

#include "ui/navigation/app_page.h"

#include <QKeyEvent>
#include <QStackedLayout>

namespace orvane {

PageStack::PageStack(QWidget *root, QWidget *parent)
    : QWidget(parent)
    , pages_(new QStackedLayout(this))
{
    pages_->addWidget(root);
}

PageStack *PageStack::of(const QWidget *widget)
{
    for (auto *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<PageStack *>(w))
            return stack;
    }
    return nullptr;
}

void PageStack::push(AppPage *page)
{
    connect(page, &AppPage::closeRequested, this, [this, page] { remove(page); });
    pages_->addWidget(page);
    pages_->setCurrentWidget(page);
    page->setFocus();
    emit topChanged(page);
}

void PageStack::pop()
{
    if (depth() > 1)
        remove(static_cast<AppPage *>(top()));
}

void PageStack::popToRoot()
{
    while (depth() > 1)
        pop();
}

void PageStack::keyPressEvent(QKeyEvent *event)
{
    // Reached when no control on the page took the key (a text field keeps its own Escape).
    if (event->key() == Qt::Key_Escape && depth() > 1) {
        pop();
        return;
    }
    QWidget::keyPressEvent(event);
}

int PageStack::depth() const
{
    return pages_->count();
}

QWidget *PageStack::top() const
{
    return pages_->widget(pages_->count() - 1);
}

void PageStack::remove(AppPage *page)
{
    const bool wasTop = page == top();
    pages_->removeWidget(page);
    // The request may come from a button inside this page, so deletion waits for the event loop.
    // The depth has already dropped, which lets popToRoot() finish its loop.
    page->deleteLater();
    // Closing a page beneath the top leaves the visible page and the focus alone.
    if (!wasTop)
        return;
    pages_->setCurrentIndex(pages_->count() - 1);
    top()->setFocus();
    emit topChanged(top());
}

} // namespace orvane
