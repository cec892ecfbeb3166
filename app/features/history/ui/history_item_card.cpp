/*
 * Builds the card for one dictation from a fixed copy of its record. The constructor lays out the
 * preview row and the details row below it; setExpanded then adds the full text on first use and
 * afterwards only shows or hides it. Clicks change nothing in the card itself: they are emitted
 * with the record's id, and the owner answers by calling setExpanded or removing the card. The age
 * is the one part that goes stale, so the owner passes in the current time through refreshTime.
 */
#include "features/history/ui/history_item_card.h"

#include "features/transcription/ui/diff_view.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_card.h"
#include "ui/controls/app_divider.h"
#include "ui/controls/clamped_label.h"
#include "ui/controls/pill_label.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"
#include "ui/l10n/relative_time.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kAppIconSize = 14;

TextLabel *metaText(const QString &text)
{
    return new TextLabel(text, TextStyle::bodySmall, AppTheme::onSurface, AppTheme::secondaryTextOpacity);
}

} // namespace

HistoryItemCard::HistoryItemCard(const TranscriptionRecord &record, const QDateTime &now, QWidget *parent)
    : QWidget(parent)
    , record_(record)
    , card_(new AppCard)
    , preview_(new ClampedLabel(TextStyle::bodyMedium, kCollapsedPreviewLines))
    , time_(metaText(QString()))
{
    preview_->setFullText(record_.preview());
    auto *remove = new AppButton({.icon = AppIcon::delete_,
                                  .variant = AppButtonVariant::icon,
                                  .size = AppButtonSize::small,
                                  .accessibleName = appText(AppText::deleteTranscription)});
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(preview_, 1);
    top->addWidget(remove, 0, Qt::AlignTop);

    auto *meta = new QHBoxLayout;
    meta->setContentsMargins(0, 0, 0, 0);
    meta->setSpacing(10);
    meta->addWidget(new PillLabel(modeLabel(record_.mode), AppTheme::primary));
    meta->addWidget(metaText(AppLocalizations::of().historyWordCount(record_.wordCount)));
    meta->addWidget(time_);
    // Either the application's name or the stretch takes the width left over, so the other items
    // stay together at the start of the row.
    if (record_.appContext) {
        meta->addWidget(
            new IconLabel(AppIcon::apps, kAppIconSize, AppTheme::onSurface, AppTheme::secondaryTextOpacity));
        // One line, cut with "…": an application's name can be long.
        auto *app
            = new ClampedLabel(TextStyle::bodySmall, 1, AppTheme::onSurface, AppTheme::secondaryTextOpacity);
        app->setFullText(*record_.appContext);
        app->setMinimumWidth(40);
        meta->addWidget(app, 1);
    } else {
        meta->addStretch(1);
    }

    auto *content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    column_->addLayout(top);
    column_->addLayout(meta);
    card_->setContent(content);
    card_->setTappable(true);
    // The card acts as one large button, so it is announced by its preview text.
    card_->setAccessibleName(record_.preview());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card_);

    // The age label was created empty and gets its first text here.
    refreshTime(now);
    connect(card_, &AppCard::tapped, this, [this] { emit tapped(record_.id); });
    connect(remove, &QPushButton::clicked, this, [this] { emit deleteRequested(record_.id); });
}

// Any tag other than the two tested, "raw" included, gets the speech-only label.
QString HistoryItemCard::modeLabel(const QString &mode)
{
    if (mode == TranscriptionRecord::kModeAiEnhanced)
        return appText(AppText::aiEnhanced);
    if (mode == TranscriptionRecord::kModeQuickNote)
        return appText(AppText::quickNote);
    return appText(AppText::sttOnly);
}

void HistoryItemCard::refreshTime(const QDateTime &now)
{
    time_->setText(relativeTime(toDateTime(record_.createdAt), now));
}

// May be called on every update of the list: an unchanged value returns before anything is
// restyled.
void HistoryItemCard::setExpanded(bool expanded)
{
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    card_->setBorderColour(expanded ? std::optional(QColor::fromRgba(AppTheme::primary)) : std::nullopt);
    preview_->setMaxLines(expanded ? ClampedLabel::kUnlimited : kCollapsedPreviewLines);
    // The details are built once and then kept, so opening the card again costs only a change of
    // visibility. They cannot go out of date, because the record is constant.
    if (expanded && !details_) {
        details_ = buildDetails();
        column_->addWidget(details_);
    }
    if (details_)
        details_->setVisible(expanded);
}

// The returned widget has no parent yet; adding it to the card's column gives it one, which then
// owns it.
QWidget *HistoryItemCard::buildDetails() const
{
    auto *details = new QWidget;
    auto *column = new QVBoxLayout(details);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(10);
    column->addWidget(new AppDivider);
    // The whole final text is needed here because the preview holds only its shortened first line,
    // however many lines it may use.
    auto *text = new TextLabel(record_.polishedText.value_or(record_.rawText), TextStyle::bodyMedium);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setCursor(Qt::IBeamCursor);
    column->addWidget(text);
    // True only with a polished text present, which the dereference below relies on. A quick note
    // with a polished text shows no changes, since its mode differs.
    if (record_.isAiEnhanced()) {
        auto *changes = new DiffView(DiffView::Mode::readOnly);
        changes->setTexts(record_.rawText, *record_.polishedText);
        column->addWidget(changes);
    }
    return details;
}

} // namespace orvane
