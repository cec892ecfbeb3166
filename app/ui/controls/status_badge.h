#pragma once

#include "core/models/app_status.h"

#include <QVariantAnimation>
#include <QWidget>

namespace orvane {

class TextLabel;

// A dot in the status colour that pulses while the session records or processes and stands still
// otherwise. The animation runs only while the dot is visible and pulsing, so an idle window costs no CPU.
class PulsingDot final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDiameter = 8;
    static constexpr int kPulseMilliseconds = 800;
    static constexpr double kLowestOpacity = 0.4;

    explicit PulsingDot(QWidget *parent = nullptr);

    void setStatus(AppStatus status);
    bool isPulsing() const { return pulse_.state() == QAbstractAnimation::Running; }
    double opacity() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool shouldPulse() const;
    void updatePulse();

    AppStatus status_ = AppStatus::idle;
    QVariantAnimation pulse_;
};

// The session's status: a pill with the pulsing dot and the status label, or only the dot when compact.
class StatusBadge final : public QWidget
{
    Q_OBJECT

public:
    explicit StatusBadge(bool compact = false, QWidget *parent = nullptr);

    void setStatus(AppStatus status);
    AppStatus status() const { return status_; }
    QString text() const;
    const PulsingDot &dot() const { return *dot_; }

    // The colour of each status, shared by every view of the session.
    static QRgb colour(AppStatus status);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const bool compact_;
    AppStatus status_ = AppStatus::idle;
    PulsingDot *dot_;
    TextLabel *label_ = nullptr;
};

} // namespace orvane
