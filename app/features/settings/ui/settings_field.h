#pragma once

#include "ui/controls/app_text_field.h"

#include <QWidget>

#include <optional>

namespace orvane {

class TextLabel;

// A labelled one-line field of a settings section, with the reason under it when its value was refused.
class SettingsField final : public QWidget
{
    Q_OBJECT

public:
    SettingsField(const QString &label, AppTextField::Options options, QWidget *parent = nullptr);

    QString text() const { return field_->text(); }
    void setText(const QString &text) { field_->setText(text); }
    void setHint(const QString &hint);
    void setFieldEnabled(bool enabled) { field_->setFieldEnabled(enabled); }
    // Shows `problem` under the field, or nothing.
    void setProblem(const std::optional<QString> &problem);
    AppTextField *field() const { return field_; }

private:
    AppTextField *field_;
    TextLabel *problem_;
};

} // namespace orvane
