#include "features/presets/ui/preset_chip.h"

#include "ui/controls/app_button.h"
#include "ui/l10n/app_localizations.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_typography.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace orvane {

namespace {

constexpr int kChipRadius = 16;

QString labelStyle(bool selected)
{
    return QStringLiteral("QPushButton { background: transparent; border: none; color: %1;"
                          " padding: 6px 4px 6px 12px; }")
        .arg(AppTheme::css(selected ? AppTheme::onPrimary : AppTheme::onSurface));
}

} // namespace

PresetChip::PresetChip(const QString &name, bool selected, bool deletable, QWidget *parent)
    : QFrame(parent)
    , selected_(selected)
{
    auto *label = new QPushButton(name);
    label->setStyleSheet(labelStyle(selected));
    QFont font = AppTypography::font(TextStyle::labelLarge);
    font.setWeight(selected ? QFont::DemiBold : QFont::Medium);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    label->setCheckable(true);
    label->setChecked(selected);
    // The checked state is the store's to decide; a click only asks.
    connect(label, &QPushButton::clicked, this, [this, label, selected] {
        label->setChecked(selected);
        emit applyRequested();
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, deletable ? 2 : 8, 0);
    row->setSpacing(0);
    row->addWidget(label);
    if (deletable) {
        auto *close
            = new AppButton({.icon = AppIcon::close,
                             .variant = AppButtonVariant::icon,
                             .size = AppButtonSize::small,
                             .accessibleName = appText(AppText::deletePreset) + QLatin1Char(' ') + name});
        close->setIconSize(QSize(14, 14));
        connect(close, &AppButton::clicked, this, &PresetChip::deleteRequested);
        row->addWidget(close);
    }
}

void PresetChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(selected_ ? AppTheme::withOpacity(AppTheme::primary, 1.0)
                                  : AppTheme::withOpacity(AppTheme::onSurface, 0.12),
                        1.0));
    painter.setBrush(selected_ ? AppTheme::withOpacity(AppTheme::primary, 0.25)
                               : AppTheme::withOpacity(AppTheme::fieldFill, 1.0));
    painter.drawRoundedRect(shape, kChipRadius, kChipRadius);
}

} // namespace orvane
