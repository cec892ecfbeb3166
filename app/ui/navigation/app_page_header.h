#pragma once

#include <QWidget>

namespace orvane {

// The top row of a pushed page: a back arrow ("Back" to screen readers) and the page's title.
class AppPageHeader final : public QWidget
{
    Q_OBJECT

public:
    explicit AppPageHeader(const QString &title, QWidget *parent = nullptr);

signals:
    void backRequested();
};

} // namespace orvane
