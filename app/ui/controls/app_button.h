#pragma once

#include "ui/theme/app_icons.h"

#include <QPushButton>

#include <optional>

namespace orvane {

class Spinner;

enum class AppButtonVariant {
    primary, // raised, accent background
    secondary, // outlined with the accent colour
    text, // text only
    icon, // icon only
};

enum class AppButtonSize { small, medium };

// The button of every screen. Its look follows the variant and size; while loading it shows a spinner in
// place of its content and ignores presses. An icon-only button carries its meaning as accessible name and
// tooltip, so it is never a silent control.
class AppButton final : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading WRITE setLoading)

public:
    struct Options
    {
        QString label{};
        std::optional<AppIcon> icon{};
        AppButtonVariant variant = AppButtonVariant::primary;
        AppButtonSize size = AppButtonSize::medium;
        bool fullWidth = false;
        // For the icon variant: what the button does, read by screen readers and shown as tooltip.
        QString accessibleName{};
    };

    explicit AppButton(Options options, QWidget *parent = nullptr);

    AppButtonVariant variant() const { return options_.variant; }
    bool isLoading() const { return loading_; }
    // A loading button is disabled and shows a spinner instead of its label and icon.
    void setLoading(bool loading);
    // The confirm button of a destructive dialog: the error colour with its on-colour label.
    void setDestructive(bool destructive);
    void setLabel(const QString &label);
    void setIcon(AppIcon icon);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor contentColour() const;
    void applyContent();
    void placeSpinner();

    Options options_;
    bool destructive_ = false;
    bool loading_ = false;
    bool enabledBeforeLoading_ = true;
    Spinner *spinner_ = nullptr;
};

} // namespace orvane
