#pragma once

#include <QWidget>

namespace orvane {

// The top row of a pushed page: a back arrow ("Back" to screen readers) and the page's title.
class AppPageHeader final : public QWidget
{
    Q_OBJECT

public:
    explicit AppPageHeader(const QString &title, QWidget *parent = nullptr);

    // Places `widget` (a count, an action) at the row's end, after any added before.
    void addTrailing(QWidget *widget);

signals:
    void backRequested();
};

} // namespace orvane
