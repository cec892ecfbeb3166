#pragma once

#include <QFrame>
#include <QTimer>

#include <functional>

namespace orvane {

class TextLabel;

enum class AppSnackbarType { success, error, info };

// A short notice floating at the bottom of a window, above its content. Only one is shown at a time:
// a new one replaces the one on screen at once. Without an action it leaves after 3 seconds; with one it
// stays until acted on or closed.
class AppSnackbar final : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kShownMilliseconds = 3000;

    struct Options
    {
        QString message{};
        AppSnackbarType type = AppSnackbarType::info;
        QString actionLabel{};
        std::function<void()> onAction{};
    };

    // Shows a notice in the window of `host`.
    static AppSnackbar *show(QWidget *host, Options options);
    // The notice shown in the window of `host`, if any.
    static AppSnackbar *current(QWidget *host);

    QString message() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    AppSnackbar(QWidget *window, Options options);
    void place();
    void dismiss();

    QRgb colour_;
    TextLabel *message_;
    QTimer expiry_;
};

} // namespace orvane
