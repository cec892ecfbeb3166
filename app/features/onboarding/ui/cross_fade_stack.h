#pragma once

#include <QStackedWidget>
#include <QVariantAnimation>

class QLabel;

namespace orvane {

// Pages of which one is shown; changing the page cross-fades from the old one to the new one. The
// animation runs only during the change.
class CrossFadeStack final : public QStackedWidget
{
    Q_OBJECT

public:
    static constexpr int kFadeMilliseconds = 300;

    explicit CrossFadeStack(QWidget *parent = nullptr);

    void fadeTo(int index);
    bool isFading() const { return fade_.state() == QAbstractAnimation::Running; }

private:
    void finishFade();

    QVariantAnimation fade_;
    // A picture of the old page, laid over the new one while it fades out.
    QLabel *snapshot_ = nullptr;
};

} // namespace orvane
