#pragma once

#include <QWidget>

namespace orvane {

class TextLabel;

// A store's count in a page header ("12 / 50 snippets"): a pill in the accent colour, turning orange
// once the store is full so the user sees why adding is no longer offered.
class LimitBadge final : public QWidget
{
    Q_OBJECT

public:
    explicit LimitBadge(QWidget *parent = nullptr);

    void showCount(const QString &text, bool atLimit);
    QString text() const;
    QRgb colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextLabel *label_;
    QRgb colour_;
};

} // namespace orvane
