#pragma once

#include <QWidget>

class QStackedLayout;

namespace orvane {

class AppPage;

// A window's pages: the root page at the bottom and the pages pushed over it. Only the top one shows.
// A pushed page closes through its `closeRequested` or Escape; closing the window keeps the stack.
class PageStack final : public QWidget
{
    Q_OBJECT

public:
    // `root` stays at the bottom for the stack's life.
    explicit PageStack(QWidget *root, QWidget *parent = nullptr);

    // The nearest stack that holds `widget`, for pages that open further pages; nullptr outside one.
    static PageStack *of(const QWidget *widget);

    // Shows `page` over the current top and takes ownership of it.
    void push(AppPage *page);
    // Closes the top page (the root never closes).
    void pop();
    // Closes every page over the root.
    void popToRoot();
    int depth() const;
    QWidget *top() const;

signals:
    void topChanged(QWidget *top);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void remove(AppPage *page);

    QStackedLayout *pages_;
};

} // namespace orvane
