#pragma once

#include "ui/theme/app_icons.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace orvane {

class TextLabel;

// A filled text field: one line (Return submits) or several (Return breaks the line). The hint shows
// while it is empty.
class AppTextField final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    struct Options
    {
        QString hint{};
        int maxLines = 1;
        std::optional<AppIcon> leadingIcon{};
        bool autofocus = false;
        // Read by screen readers; the hint when not given.
        QString accessibleName{};
        // A one-line field whose text is a secret (a key): shown as dots, never in the clear.
        bool secret = false;
    };

    explicit AppTextField(Options options, QWidget *parent = nullptr);

    QString text() const;
    // Replaces the text without reporting it as an edit.
    void setText(const QString &text);
    void setFieldEnabled(bool enabled);
    // A line in the error colour under the field saying what is wrong with its text, until the user
    // edits it; empty hides it.
    void showError(const QString &message);
    QString error() const;
    // The widget that takes the keyboard focus.
    QWidget *editor() const;

signals:
    // The user changed the text.
    void textChanged(const QString &text);
    // Return in a one-line field.
    void submitted(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    const Options options_;
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *lines_ = nullptr;
    TextLabel *error_ = nullptr;
    bool settingText_ = false;
};

} // namespace orvane
