/*
 * Renders a word diff as one rich-text document and lets single changes be switched off. The lists
 * segments_, accepted_ and positions_ share one index: setTexts fills the first two and
 * rebuildDocument the third. A click travels from the anchor through onLinkClicked to toggle,
 * which flips the flag and has restyle repaint that one range. Toggling changes formats but not
 * characters, so the recorded positions hold until the next rebuild. The apply button turns the
 * flags into plain text with buildCustomText.
 */
#include "features/transcription/ui/diff_view.h"

#include "core/utils/word_diff.h"
#include "ui/controls/app_button.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>
#include <QtMath>

#include <optional>

namespace orvane {

namespace {

// Links look like "change:3", where the number is the segment's index; onLinkClicked reads it
// back.
const auto kLinkScheme = QStringLiteral("change");
constexpr double kChangeTint = 0.15;
constexpr int kLegendSwatch = 10;

// The order of the tests matters: unchanged text leaves before a link can be set, and a rejected
// change leaves before the added or removed colours apply. A rejected change keeps its link, so a
// second click can accept it again.
QTextCharFormat segmentFormat(const DiffSegment &segment, bool accepted, std::optional<qsizetype> link)
{
    QTextCharFormat format;
    if (segment.type == DiffType::unchanged) {
        format.setForeground(QColor::fromRgba(AppTheme::onSurface));
        return format;
    }
    if (link) {
        format.setAnchor(true);
        format.setAnchorHref(kLinkScheme + QLatin1Char(':') + QString::number(*link));
    }
    if (!accepted) {
        format.setForeground(QColor::fromRgba(AppTheme::idle));
        format.setBackground(AppTheme::withOpacity(AppTheme::idle, kChangeTint));
        format.setFontItalic(true);
        return format;
    }
    const QRgb colour = segment.type == DiffType::added ? AppTheme::success : AppTheme::recording;
    format.setForeground(QColor::fromRgba(colour));
    format.setBackground(AppTheme::withOpacity(colour, kChangeTint));
    format.setFontStrikeOut(segment.type == DiffType::removed);
    return format;
}

// The row layout makes the swatch and label children of the entry; the entry itself has no parent
// until the caller adds it to a layout that has one.
QWidget *legendEntry(QRgb colour, const QString &text)
{
    auto *entry = new QWidget;
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *swatch = new QWidget;
    swatch->setFixedSize(kLegendSwatch, kLegendSwatch);
    swatch->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 2px;").arg(AppTheme::css(colour, 0.3)));
    row->addWidget(swatch);
    row->addWidget(new TextLabel(text, TextStyle::bodySmall, colour));
    return entry;
}

} // namespace

DiffView::DiffView(QWidget *parent)
    : DiffView(Mode::reviewable, parent)
{
}

DiffView::DiffView(Mode mode, QWidget *parent)
    : QWidget(parent)
    , mode_(mode)
    , text_(new QTextBrowser)
{
    auto *header = new QHBoxLayout;
    header->addWidget(new IconLabel(AppIcon::compare, 18, AppTheme::primary));
    header->addWidget(new TextLabel(appText(AppText::changes), TextStyle::labelLarge));
    header->addStretch(1);

    // Without this the browser would try to load "change:3" as a new document on a click;
    // anchorClicked is emitted either way.
    text_->setOpenLinks(false);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setFont(AppTypography::font(TextStyle::bodyLarge));
    text_->setStyleSheet(QStringLiteral("QTextBrowser { border: 1px solid %1; border-radius: 8px; }")
                             .arg(AppTheme::css(AppTheme::onSurface, 0.12)));
    text_->setAccessibleName(appText(AppText::changes));

    auto *footer = new QHBoxLayout;
    footer->addWidget(legendEntry(AppTheme::success, appText(AppText::added)));
    footer->addWidget(legendEntry(AppTheme::recording, appText(AppText::removed)));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(header);
    column->addWidget(text_, 1);
    column->addLayout(footer);

    // Read only stops here, with no buttons and no click handler. The scroll bars are off and the
    // vertical policy is fixed because fitHeightToText sets the height to the whole text.
    if (mode_ == Mode::readOnly) {
        footer->addStretch(1);
        text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return;
    }

    auto *acceptAll = new AppButton({.label = appText(AppText::acceptAll),
                                     .variant = AppButtonVariant::text,
                                     .size = AppButtonSize::small});
    auto *revert = new AppButton({.label = appText(AppText::revertToOriginal),
                                  .variant = AppButtonVariant::text,
                                  .size = AppButtonSize::small});
    header->addWidget(acceptAll);
    header->addWidget(revert);

    text_->viewport()->setCursor(Qt::PointingHandCursor);

    footer->addSpacing(8);
    footer->addWidget(new TextLabel(appText(AppText::tapAChangeToToggle), TextStyle::bodySmall,
                                    AppTheme::onSurface, AppTheme::secondaryTextOpacity));
    footer->addStretch(1);
    auto *apply = new AppButton({.label = appText(AppText::apply), .size = AppButtonSize::small});
    footer->addWidget(apply);

    // These two only pass the request on; the flags in accepted_ stay as they are until the owner
    // acts.
    connect(acceptAll, &QPushButton::clicked, this, &DiffView::acceptAllRequested);
    connect(revert, &QPushButton::clicked, this, &DiffView::revertRequested);
    connect(apply, &QPushButton::clicked, this,
            [this] { emit applyRequested(buildCustomText(segments_, accepted_)); });
    connect(text_, &QTextBrowser::anchorClicked, this, &DiffView::onLinkClicked);
}

void DiffView::setTexts(const QString &original, const QString &cleaned)
{
    // A new view also holds two empty texts, so the test for segments keeps a first call with
    // empty texts from being taken for a repeat.
    if (original == original_ && cleaned == cleaned_ && !segments_.isEmpty())
        return;
    original_ = original;
    cleaned_ = cleaned;
    segments_ = computeWordDiff(original, cleaned);
    // One flag per segment, unchanged ones included, so that the indexes match; toggle refuses the
    // unchanged ones, and their flags stay true.
    accepted_ = QList<bool>(segments_.size(), true);
    rebuildDocument();
}

void DiffView::toggle(qsizetype index)
{
    if (mode_ == Mode::readOnly || index < 0 || index >= segments_.size()
        || segments_[index].type == DiffType::unchanged)
        return;
    // Flipped first, because restyle reads the new flag.
    accepted_[index] = !accepted_[index];
    restyle(index);
}

// Each segment is decided by itself. Take "send" unchanged, "teh" removed, "the" added and "note"
// unchanged: with all accepted the result is "send the note", and with both changes turned off it
// is "send teh note".
QString DiffView::buildCustomText(const QList<DiffSegment> &segments, const QList<bool> &accepted)
{
    QStringList taken;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        // A flag list shorter than the segments counts the rest as accepted.
        const bool isAccepted = i < accepted.size() ? accepted[i] : true;
        const bool removed = segments[i].type == DiffType::removed;
        if (isAccepted ? !removed : (removed || segments[i].type == DiffType::unchanged))
            taken << segments[i].text;
    }
    return taken.join(QLatin1Char(' ')).trimmed();
}

void DiffView::rebuildDocument()
{
    text_->clear();
    positions_.clear();
    QTextCursor cursor(text_->document());
    for (qsizetype i = 0; i < segments_.size(); ++i) {
        // The gap gets a plain format, so neither the link nor the tint of a change runs into its
        // neighbour.
        if (i > 0)
            cursor.insertText(QStringLiteral(" "), QTextCharFormat());
        // Taken after the gap and before the text: for "send" and "the" the positions are 0 and 5.
        positions_ << cursor.position();
        cursor.insertText(segments_[i].text, segmentFormat(segments_[i], accepted_[i], link(i)));
    }
    fitHeightToText();
}

std::optional<qsizetype> DiffView::link(qsizetype index) const
{
    return mode_ == Mode::reviewable ? std::optional(index) : std::nullopt;
}

void DiffView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width wraps the text into a different number of lines, so the height must be worked
    // out again.
    fitHeightToText();
}

void DiffView::fitHeightToText()
{
    if (mode_ != Mode::readOnly)
        return;
    QTextDocument *document = text_->document();
    // The width comes first, since the document's height depends on where its lines wrap.
    document->setTextWidth(text_->viewport()->width());
    // What the view needs around its viewport, such as the border. A document 60.4 high with a
    // frame of 2 gives 61 + 2 = 63; rounding up keeps the last line from being cut.
    const int frame = text_->height() - text_->viewport()->height();
    const int height = qCeil(document->size().height()) + frame;
    // Setting the height can cause another resize, which comes back here; skipping an equal height
    // ends that round.
    if (height != text_->height())
        text_->setFixedHeight(height);
}

void DiffView::restyle(qsizetype index)
{
    QTextCursor cursor(text_->document());
    cursor.setPosition(positions_[index]);
    cursor.setPosition(positions_[index] + static_cast<int>(segments_[index].text.size()),
                       QTextCursor::KeepAnchor);
    // Replaces the whole format instead of merging, so an old strike-out or italic does not
    // linger; the link has to be passed again for the same reason.
    cursor.setCharFormat(segmentFormat(segments_[index], accepted_[index], link(index)));
}

void DiffView::onLinkClicked(const QUrl &link)
{
    if (link.scheme() != kLinkScheme)
        return;
    bool ok = false;
    // For "change:3" the path is "3". Text that is no number is dropped here, and toggle checks
    // the range.
    const qsizetype index = link.path().toLongLong(&ok);
    if (ok)
        toggle(index);
}

} // namespace orvane
