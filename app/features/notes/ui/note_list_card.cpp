/*
 * Draws one note as a tappable card and reports taps and delete clicks with the note's id. The
 * widgets are built once; setNote refills them and may be called again with another note, so a
 * list can reuse the card. The card changes nothing itself: its owner acts on the signals and
 * calls setNote with the result.
 */
#include "features/notes/ui/note_list_card.h"

#include "ui/controls/app_button.h"
#include "ui/controls/app_card.h"
#include "ui/controls/clamped_label.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"
#include "ui/l10n/relative_time.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kPadding = 12;

} // namespace

NoteListCard::NoteListCard(QWidget *parent)
    : QWidget(parent)
    , card_(new AppCard)
    , title_(new ClampedLabel(TextStyle::bodyMedium, 1))
    , time_(
          new TextLabel(QString(), TextStyle::bodySmall, AppTheme::onSurface, AppTheme::secondaryTextOpacity))
    , delete_(new AppButton({.icon = AppIcon::delete_,
                             .variant = AppButtonVariant::icon,
                             .size = AppButtonSize::small,
                             .accessibleName = appText(AppText::deleteNote)}))
{
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(title_);
    text->addWidget(time_);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the text column all the width the delete button leaves.
    row->addLayout(text, 1);
    row->addWidget(delete_, 0, Qt::AlignTop);
    card_->setContent(content);
    card_->setPadding(kPadding);
    card_->setTappable(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card_);

    // Both handlers read noteId_ when the signal fires, not when they are connected, so a reused
    // card reports the note it shows now.
    connect(card_, &AppCard::tapped, this, [this] { emit selected(noteId_); });
    connect(delete_, &QPushButton::clicked, this, [this] { emit deleteRequested(noteId_); });
}

void NoteListCard::setNote(const Note &note, bool active, const QDateTime &now)
{
    noteId_ = note.id;
    const QString title = note.displayTitle();
    title_->setFullText(title.isEmpty() ? appText(AppText::untitledNote) : title);
    QFont font = AppTypography::font(TextStyle::bodyMedium);
    font.setWeight(active ? QFont::DemiBold : QFont::Normal);
    title_->setFont(font);
    // A note that was never edited has no updatedAt and shows the age of its creation.
    time_->setText(relativeTime(toDateTime(note.updatedAt.value_or(note.createdAt)), now));
    card_->setBorderColour(active ? std::optional(QColor::fromRgba(AppTheme::primary)) : std::nullopt);
    // Taken from the full text, so a title cut to one line is still announced whole. It must
    // follow setFullText above.
    card_->setAccessibleName(title_->fullText());
    delete_->setVisible(active);
}

} // namespace orvane
