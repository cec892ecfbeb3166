#pragma once

#include <QCoroTask>
#include <QDialog>

#include <functional>
#include <optional>

namespace orvane {

class AppButton;

enum class AppDialogType { info, confirmation, destructive };

// The app's dialog: a title, a message or a control of the caller's, "Cancel" (not for info) and a
// confirm button. It opens window-modal over its parent and never runs an event loop of its own.
class AppDialog final : public QDialog
{
    Q_OBJECT

public:
    struct Options
    {
        QString title{};
        AppDialogType type = AppDialogType::confirmation;
        QString message{};
        // Shown in place of the message; the dialog takes ownership.
        QWidget *content = nullptr;
        // "OK" for info and "Confirm" otherwise when empty.
        QString confirmLabel{};
        // "Cancel" when empty; the button answers false.
        QString cancelLabel{};
        // Asked when the confirm button is pressed: false keeps the dialog open as it is (a form whose
        // values were refused). Without it, confirming always closes.
        std::function<bool()> acceptWhen{};
        // A fixed width for a form that needs one; the dialog sizes itself when 0.
        int width = 0;
    };

    // Opens the dialog over `parent` and completes with true when confirmed, false when cancelled
    // (Cancel or Escape), and nothing when it was closed otherwise (its window closed, or its parent
    // went away).
    static QCoro::Task<std::optional<bool>> show(QWidget *parent, Options options);

    AppDialog(QWidget *parent, Options options);

    AppButton *confirmButton() const { return confirm_; }

signals:
    void answered(std::optional<bool> answer);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void answer(std::optional<bool> value);

    AppButton *confirm_ = nullptr;
    bool answered_ = false;
};

} // namespace orvane
