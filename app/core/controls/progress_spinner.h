#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace orvane {

// An indeterminate progress indicator: an arc turning once a second.
class ProgressSpinner final : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressSpinner(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation rotation_;
};

} // namespace orvane
