#include "dictation_overlay.h"

#include "button_handler.h"
#include "overlay_panel.h"
#include "overlay_status_style.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// The panel's top edge sits this far below the top of the primary screen.
constexpr int kTopOffset = 80;

// Child geometry in a panel of the initial height, measured from the panel's top-left corner.
constexpr QRect kStatusFrame{16, 12, 410, 18};
constexpr QRect kStopFrame{430, 10, 50, 22};
constexpr QRect kCopyFrame{485, 10, 50, 22};
constexpr QRect kTextFrame{12, 28, 526, 44};
// After the panel has been resized, the status line and the buttons sit this far from the top.
constexpr int kStatusTopAfterResize = 8;
constexpr int kButtonsTopAfterResize = 6;
// Room around the text: 8 below it, 36 above it for the status line and the buttons.
constexpr int kTextBottomMargin = 8;
constexpr int kTextChrome = 36;
// The text's inset inside its area.
constexpr int kTextInsetX = 4;
constexpr int kTextInsetY = 2;

constexpr int kTextPixelSize = 14;
constexpr int kStatusPixelSize = 12;
constexpr int kNamePixelSize = 11;
constexpr int kButtonPixelSize = 11;

const QString kInitialStatus = QStringLiteral("● Recording...");
const QColor kRemoved(255, 69, 58);
const QColor kAdded(48, 209, 88);

QFont pixelFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QString colourText(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

QPushButton *makeButton(const QString &title, const QString &name, const QRect &frame, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(pixelFont(kButtonPixelSize, QFont::Medium));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgba(255,255,255,0.12); "
                                         "border: 1px solid rgba(255,255,255,0.18);"
                                         " border-radius: 5px; padding: 0; }"
                                         "QPushButton:pressed { background: rgba(255,255,255,0.24); }"));
    return button;
}

// Replacing a document's content (setPlainText, clear) resets its root frame, and with it the inset.
void applyTextInset(QTextEdit &text)
{
    QTextFrameFormat inset = text.document()->rootFrame()->frameFormat();
    inset.setLeftMargin(kTextInsetX);
    inset.setRightMargin(kTextInsetX);
    inset.setTopMargin(kTextInsetY);
    inset.setBottomMargin(kTextInsetY);
    text.document()->rootFrame()->setFrameFormat(inset);
}

} // namespace

DictationOverlay::DictationOverlay(ButtonHandler &buttons, QObject *parent)
    : QObject(parent)
    , buttons_(buttons)
{
}

DictationOverlay::~DictationOverlay()
{
    delete panel_;
}

QWidget *DictationOverlay::panel() const
{
    return panel_;
}

void DictationOverlay::show()
{
    if (panel_ && isDismissing_) {
        // A new dictation started within the fade: the old panel goes at once, so the new dictation
        // starts on a clean panel (its buttons, no old text or difference).
        if (fade_) {
            disconnect(fade_, nullptr, this, nullptr);
            fade_->stop(); // deletes itself
        }
        discard();
    }
    if (panel_) {
        panel_->show();
        panel_->raise();
        return;
    }
    if (!QGuiApplication::primaryScreen())
        return;
    build();
    panel_->show();
    panel_->raise();
}

void DictationOverlay::build()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto *panel = new OverlayPanel;
    panel->setGeometry(screen.x() + (screen.width() - kWidth) / 2, screen.y() + kTopOffset, kWidth,
                       kMinHeight);

    auto *status = new QLabel(kInitialStatus, panel);
    status->setObjectName(QStringLiteral("statusLabel"));
    status->setGeometry(kStatusFrame);
    status->setFont(pixelFont(kStatusPixelSize, QFont::DemiBold));
    status->setTextFormat(Qt::PlainText);
    status->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(OverlayStatusStyle::kRecordingRed)));

    auto *stop = makeButton(QStringLiteral("Stop"), QStringLiteral("stopButton"), kStopFrame, panel);
    connect(stop, &QPushButton::clicked, &buttons_, &ButtonHandler::stopTapped);
    auto *copy = makeButton(QStringLiteral("Copy"), QStringLiteral("copyButton"), kCopyFrame, panel);
    connect(copy, &QPushButton::clicked, this,
            [this] { buttons_.copyTapped(textView_ ? textView_->toPlainText() : QString()); });

    auto *text = new QTextEdit(panel);
    text->setObjectName(QStringLiteral("textView"));
    text->setGeometry(kTextFrame);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setFocusPolicy(Qt::NoFocus);
    text->setAcceptRichText(false);
    text->setFrameShape(QFrame::NoFrame);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setLineWrapMode(QTextEdit::WidgetWidth);
    text->setFont(pixelFont(kTextPixelSize, QFont::Normal));
    text->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: white; }"));
    text->viewport()->setAutoFillBackground(false);
    text->document()->setDocumentMargin(0);
    applyTextInset(*text);

    panel_ = panel;
    statusLabel_ = status;
    stopButton_ = stop;
    copyButton_ = copy;
    textView_ = text;
}

void DictationOverlay::updateText(const QString &text)
{
    if (!panel_ || !textView_ || !statusLabel_)
        return;
    textView_->setPlainText(text);
    applyTextInset(*textView_);
    resizeToText(true);
    textView_->verticalScrollBar()->setValue(textView_->verticalScrollBar()->maximum());
}

void DictationOverlay::resizeToText(bool moveButtons)
{
    // The document keeps the text area's width whatever the panel's height, so its height is the text's.
    QTextDocument *document = textView_->document();
    document->setTextWidth(textView_->viewport()->width());
    const qreal used = document->size().height() - 2 * kTextInsetY;
    const int wanted = std::clamp(static_cast<int>(std::ceil(used)) + kTextBottomMargin + kTextChrome,
                                  kMinHeight, kMaxHeight);
    if (std::abs(panel_->height() - wanted) <= kResizeHysteresis)
        return;
    // The top edge stays where it is; the panel grows or shrinks downwards.
    panel_->setGeometry(panel_->x(), panel_->y(), panel_->width(), wanted);
    statusLabel_->move(statusLabel_->x(), kStatusTopAfterResize);
    if (moveButtons) {
        stopButton_->move(stopButton_->x(), kButtonsTopAfterResize);
        copyButton_->move(copyButton_->x(), kButtonsTopAfterResize);
    }
    textView_->setGeometry(kTextFrame.x(), kTextFrame.y(), kTextFrame.width(), wanted - kTextChrome);
}

void DictationOverlay::updateStatus(const QString &status)
{
    if (!statusLabel_)
        return;
    const OverlayStatusStyle style = OverlayStatusStyle::forStatus(status);
    if (style.tail.isEmpty()) {
        statusLabel_->setTextFormat(Qt::PlainText);
        statusLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(style.headColour)));
        statusLabel_->setText(status);
        return;
    }
    // Two runs in one line: the mode in red semibold, the application's name smaller in grey.
    statusLabel_->setTextFormat(Qt::RichText);
    statusLabel_->setStyleSheet(QString());
    statusLabel_->setText(
        QStringLiteral(
            "<span style=\"color:%1; font-size:%2px; font-weight:600; white-space:pre;\">%3</span>"
            "<span style=\"color:%4; font-size:%5px; font-weight:400; white-space:pre;\">%6</span>")
            .arg(colourText(style.headColour))
            .arg(kStatusPixelSize)
            .arg(style.head.toHtmlEscaped())
            .arg(colourText(OverlayStatusStyle::kNameGrey))
            .arg(kNamePixelSize)
            .arg(style.tail.toHtmlEscaped()));
}

void DictationOverlay::showDiff(const QVariantList &segments)
{
    if (!panel_ || !textView_ || !statusLabel_)
        return;
    textView_->clear();
    applyTextInset(*textView_);
    QTextCursor cursor(textView_->document());
    for (const QVariant &value : segments) {
        const QVariantMap segment = value.toMap();
        if (!segment.contains(QStringLiteral("text")) || !segment.contains(QStringLiteral("type")))
            continue;
        const QString type = segment.value(QStringLiteral("type")).toString();
        QTextCharFormat format;
        format.setFont(pixelFont(kTextPixelSize, QFont::Normal));
        if (type == QLatin1String("removed")) {
            format.setForeground(kRemoved);
            format.setFontStrikeOut(true);
        } else if (type == QLatin1String("added")) {
            format.setForeground(kAdded);
        } else {
            format.setForeground(Qt::white);
        }
        cursor.insertText(segment.value(QStringLiteral("text")).toString() + QLatin1Char(' '), format);
    }
    stopButton_->hide();
    copyButton_->hide();
    resizeToText(false);
    textView_->verticalScrollBar()->setValue(0);
}

void DictationOverlay::dismiss()
{
    if (!panel_ || isDismissing_)
        return;
    isDismissing_ = true;
    auto *fade = new QPropertyAnimation(panel_, "windowOpacity", panel_);
    fade->setDuration(kFadeMs);
    fade->setEndValue(0.0);
    // The completion acts only on the panel it faded: a panel built meanwhile is left alone.
    connect(fade, &QPropertyAnimation::finished, this, [this, faded = QPointer<QWidget>(panel_.data())] {
        if (faded && faded == panel_.data())
            discard();
    });
    fade_ = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void DictationOverlay::discard()
{
    panel_->hide();
    panel_->deleteLater();
    panel_.clear();
    textView_.clear();
    statusLabel_.clear();
    stopButton_.clear();
    copyButton_.clear();
    fade_.clear();
    isDismissing_ = false;
}

} // namespace orvane
