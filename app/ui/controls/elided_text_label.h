#pragma once

#include "ui/theme/app_theme.h"
#include "ui/theme/app_typography.h"

#include <QWidget>

namespace orvane {

// Plain text wrapped over at most `maxLines` lines; text that needs more ends its last line with an
// ellipsis instead of being cut off mid-line. Line breaks in the text are kept up to that point.
class ElidedTextLabel final : public QWidget
{
    Q_OBJECT

public:
    ElidedTextLabel(const QString &text, int maxLines, TextStyle style, QRgb colour = AppTheme::onSurface,
                    double opacity = 1.0, QWidget *parent = nullptr);

    QString text() const { return text_; }
    // The lines as drawn at the current width, the last one elided when the text is longer.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList linesFor(int width) const;

    QString text_;
    int maxLines_;
    QColor colour_;
};

} // namespace orvane
