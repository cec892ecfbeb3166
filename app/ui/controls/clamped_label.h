#pragma once

#include "ui/theme/app_theme.h"
#include "ui/theme/app_typography.h"

#include <QHash>
#include <QLabel>

namespace orvane {

// A wrapped plain-text label that shows at most a number of lines, the last one ending in "…" when the
// text goes on; with no limit it shows the whole text. The words it is given are kept whole, so lifting
// the limit shows them again.
class ClampedLabel final : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kUnlimited = 0;

    ClampedLabel(TextStyle style, int maxLines, QRgb colour = AppTheme::onSurface, double opacity = 1.0,
                 QWidget *parent = nullptr);

    void setFullText(const QString &text);
    const QString &fullText() const { return fullText_; }
    void setMaxLines(int maxLines);
    int maxLines() const { return maxLines_; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The text cut to maxLines at the current width.
    QString clamped() const;
    void refresh();

    QString fullText_;
    int maxLines_;
    bool cutWhenShown_ = false;
    // Heights for widths of the text shown: a layout settling asks for the same widths many times, and
    // QLabel wraps the whole text again for each question.
    mutable QHash<int, int> heights_;
    mutable QString heightsText_;
};

} // namespace orvane
