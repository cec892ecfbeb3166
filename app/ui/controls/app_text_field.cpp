#include "ui/controls/app_text_field.h"

#include "ui/controls/plain_text_editor.h"
#include "ui/controls/text_label.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_typography.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kLeadingIconSize = 18;
// Top and bottom padding of the field, from the style sheet.
constexpr int kVerticalPadding = 2 * 8;

} // namespace

AppTextField::AppTextField(Options options, QWidget *parent)
    : QWidget(parent)
    , options_(std::move(options))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Under whichever editor is placed above it.
    error_ = new TextLabel(QString(), TextStyle::bodySmall, AppTheme::error);
    error_->setWordWrap(true);
    error_->hide();
    layout->addWidget(error_);
    // A message is about the text it was given; an edit makes it stale.
    connect(this, &AppTextField::textChanged, this, [this] { showError({}); });
    const QString name = options_.accessibleName.isEmpty() ? options_.hint : options_.accessibleName;
    const QFont font = AppTypography::font(TextStyle::bodyMedium);
    if (options_.maxLines <= 1) {
        line_ = new QLineEdit;
        line_->setFont(font);
        line_->setPlaceholderText(options_.hint);
        line_->setAccessibleName(name);
        if (options_.secret)
            line_->setEchoMode(QLineEdit::Password);
        if (options_.leadingIcon)
            line_->addAction(AppIcons::icon(*options_.leadingIcon,
                                            AppTheme::withOpacity(AppTheme::onSurface, 0.6),
                                            kLeadingIconSize),
                             QLineEdit::LeadingPosition);
        connect(line_, &QLineEdit::textEdited, this, &AppTextField::textChanged);
        connect(line_, &QLineEdit::returnPressed, this, [this] { emit submitted(line_->text()); });
        layout->insertWidget(0, line_);
        return;
    }
    lines_ = new PlainTextEditor;
    lines_->setFont(font);
    lines_->setPlaceholderText(options_.hint);
    lines_->setAccessibleName(name);
    lines_->setTabChangesFocus(true);
    const int lineHeight = QFontMetrics(font).lineSpacing();
    lines_->setFixedHeight(lineHeight * options_.maxLines + kVerticalPadding + 2 * lines_->frameWidth() + 8);
    connect(lines_, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingText_)
            emit textChanged(lines_->toPlainText());
    });
    layout->insertWidget(0, lines_);
}

QString AppTextField::text() const
{
    return line_ ? line_->text() : lines_->toPlainText();
}

void AppTextField::setText(const QString &text)
{
    if (line_) {
        line_->setText(text); // textEdited is not emitted for a programmatic change
        return;
    }
    settingText_ = true;
    lines_->setPlainText(text);
    settingText_ = false;
}

void AppTextField::setFieldEnabled(bool enabled)
{
    editor()->setEnabled(enabled);
}

void AppTextField::showError(const QString &message)
{
    error_->setText(message);
    error_->setVisible(!message.isEmpty());
    // Screen readers hear why the field was not taken.
    editor()->setAccessibleDescription(message);
}

QString AppTextField::error() const
{
    return error_->text();
}

QWidget *AppTextField::editor() const
{
    return line_ ? static_cast<QWidget *>(line_) : lines_;
}

void AppTextField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (options_.autofocus)
        editor()->setFocus(Qt::OtherFocusReason);
}

} // namespace orvane
