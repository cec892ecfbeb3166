#include "features/hotkeys/ui/hotkey_recorder.h"

#include "core/errors/app_error.h"
#include "core/logging/console_output.h"
#include "core/platform/physical_key_map.h"
#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/hotkeys/ui/action_chip.h"
#include "services/hotkey/hotkey_providers.h"
#include "ui/controls/app_dialog.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 20;
constexpr int kIconGap = 16;
constexpr int kHintIndent = kIconSize + kIconGap;
constexpr int kHintTextSize = 11;
constexpr double kHintFillOpacity = 0.10;
constexpr double kHintTextOpacity = 0.8;

constexpr quint32 kFirstModifierUsage = 0x700E0; // left Ctrl
constexpr quint32 kLastModifierUsage = 0x700E7; // right Super
constexpr quint32 kF1Usage = 0x7003A;
constexpr quint32 kF12Usage = 0x70045;

// Left and right Super, Ctrl, Alt and Shift. Caps Lock and Fn are keys like any other here.
bool isModifierUsage(quint32 usage)
{
    return usage >= kFirstModifierUsage && usage <= kLastModifierUsage;
}

// For events without a scan code the runner can name: what Qt says the key is.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return true;
    default: return false;
    }
}

// The X server keeps Ctrl+Alt+F1 to F12 for switching to another screen: no application ever gets them.
// With Shift or Super held as well the keyboard map gives the plain function key, which works.
bool switchesScreens(const HotkeyCombo &combo)
{
    return combo.control && combo.alt && !combo.shift && !combo.meta && combo.usbHidUsage >= kF1Usage
        && combo.usbHidUsage <= kF12Usage;
}

// How the system names its own use of the Fn key.
QString fnActionName(const QString &action)
{
    if (action == QLatin1String("startDictation"))
        return QStringLiteral("Start Dictation");
    if (action == QLatin1String("showEmojiAndSymbols"))
        return QStringLiteral("Show Emoji & Symbols");
    if (action == QLatin1String("changeInputSource"))
        return QStringLiteral("Change Input Source");
    return action;
}

QWidget *captureHint()
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("hotkeyCaptureHint"));
    box->setStyleSheet(QStringLiteral("#hotkeyCaptureHint { background: %1; border-radius: %2px; }")
                           .arg(AppTheme::css(AppTheme::recording, kHintFillOpacity))
                           .arg(AppTheme::controlRadius));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 4, 8, 4);
    auto *text = new TextLabel(appText(AppText::hotkeyCaptureHint), TextStyle::bodySmall, AppTheme::recording,
                               kHintTextOpacity);
    QFont font = text->font();
    font.setPixelSize(kHintTextSize);
    text->setFont(font);
    text->setWordWrap(true);
    layout->addWidget(text);
    return box;
}

} // namespace

HotkeyRecorder::HotkeyRecorder(ProviderContainer &container, DictationMode mode, QWidget *parent)
    : QWidget(parent)
    , mode_(mode)
    , hotkeys_(container.read(hotkeyProvider))
    , hotkeyService_(container.read(hotkeyServiceProvider))
    , fnKey_(container.read(fnKeyServiceProvider))
    , logger_(container.read(loggerProvider))
    , physicalKeys_(container.read(platformComponentsProvider).physicalKeys)
    , status_(new TextLabel(QString(), TextStyle::bodySmall))
    , reason_(new TextLabel(QString(), TextStyle::bodySmall, AppTheme::error))
    , change_(new ActionChip(appText(AppText::change), AppTheme::primary))
    , save_(new ActionChip(appText(AppText::save), AppTheme::success))
    , cancel_(new ActionChip(appText(AppText::cancel), AppTheme::error))
    , hintRow_(new QWidget)
    , useFnKey_(new ActionChip(appText(AppText::useFnKey), AppTheme::primary))
{
    setAccessibleName(appText(AppText::pushToTalkHotkey));
    // It listens to the keyboard only after "Change"; until then keys go on to other controls.
    setFocusPolicy(Qt::ClickFocus);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLabel(appText(AppText::pushToTalkHotkey), TextStyle::bodyLarge));
    texts->addWidget(status_);
    reason_->setWordWrap(true);
    reason_->setAccessibleName(QStringLiteral("Why the keys were refused"));
    texts->addWidget(reason_);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(
        new IconLabel(AppIcon::keyboard, kIconSize, AppTheme::onSurface, AppTheme::secondaryTextOpacity), 0,
        Qt::AlignTop);
    row->addSpacing(kIconGap);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    row->addWidget(change_, 0, Qt::AlignVCenter);
    row->addWidget(save_, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    row->addWidget(cancel_, 0, Qt::AlignVCenter);

    auto *hint = new QHBoxLayout(hintRow_);
    hint->setContentsMargins(kHintIndent, 8, 0, 0);
    hint->setSpacing(8);
    hint->addWidget(captureHint(), 1);
    hint->addWidget(useFnKey_, 0, Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(row);
    layout->addWidget(hintRow_);

    connect(change_, &QPushButton::clicked, this, &HotkeyRecorder::_startRecording);
    connect(save_, &QPushButton::clicked, this, &HotkeyRecorder::_confirmCombo);
    connect(cancel_, &QPushButton::clicked, this, &HotkeyRecorder::_cancelRecording);
    connect(useFnKey_, &QPushButton::clicked, this,
            [this] { detach(_selectFnKey(), logger_, QStringLiteral("choose the Fn key")); });
    hotkeys_->onStateChanged(this, [this](const HotkeyState &, const HotkeyState &) { refresh(); });
    refresh();
}

HotkeyRecorder::~HotkeyRecorder()
{
    // The app's hotkeys come back whatever ended the capture.
    if (capturing_)
        hotkeyService_->resume();
}

void HotkeyRecorder::_startRecording()
{
    if (!capturing_) {
        capturing_ = true;
        hotkeyService_->suspend();
        emit capturingChanged(true);
    }
    pendingCombo_.reset();
    refusal_.reset();
    modifierAlone_ = false;
    refresh();
    setFocus(Qt::OtherFocusReason);
}

void HotkeyRecorder::_cancelRecording()
{
    stopCapturing();
}

void HotkeyRecorder::_confirmCombo()
{
    const std::optional<HotkeyCombo> chosen = pendingCombo_;
    stopCapturing();
    if (!chosen) {
        writeDebugConsoleLine(QStringLiteral("HotkeyRecorder: save pressed but no pending combo"));
        return;
    }
    writeDebugConsoleLine(QStringLiteral("HotkeyRecorder: saving combo — ") + chosen->displayName());
    emit comboRecorded(*chosen);
}

QCoro::Task<> HotkeyRecorder::_selectFnKey()
{
    writeDebugConsoleLine(QStringLiteral("HotkeyRecorder: selected Fn key"));
    const QPointer<HotkeyRecorder> self(this);
    // Held here: the recorder may go away while the runner answers or the dialog is open.
    const std::shared_ptr<FnKeyService> fnKey = fnKey_;
    const std::shared_ptr<AppLogger> logger = logger_;
    selectingFnKey_ = true;
    refresh();
    QString action;
    try {
        action = co_await fnKey->getFnKeySystemAction();
    } catch (...) {
        // Fn is not chosen; the recorder goes on listening.
        if (self) {
            self->selectingFnKey_ = false;
            self->refresh();
        }
        throw;
    }
    if (!self)
        co_return;
    if (action != QLatin1String("doNothing")) {
        const bool turnOff = co_await askToTurnOffSystemFnAction(action);
        if (turnOff) {
            try {
                co_await fnKey->setFnKeyDoNothing();
            } catch (...) {
                // Fn is still chosen: the app takes its presses either way.
                logger->warning(QStringLiteral("HotkeyRecorder: could not turn the system's Fn action off"),
                                describeException(std::current_exception()));
            }
        }
    }
    if (!self)
        co_return;
    selectingFnKey_ = false;
    stopCapturing();
    emit comboRecorded(HotkeyCombo::fnKey());
}

QCoro::Task<bool> HotkeyRecorder::askToTurnOffSystemFnAction(QString action)
{
    const std::optional<bool> answer = co_await AppDialog::show(
        this,
        {.title = appText(AppText::fnKeyInUse),
         .type = AppDialogType::confirmation,
         .message = AppLocalizations::of().fnKeyConflictMessage(fnActionName(action)),
         .confirmLabel = appText(AppText::changeToDoNothing),
         .cancelLabel = appText(AppText::keepCurrentSetting)});
    co_return answer.value_or(false);
}

bool HotkeyRecorder::event(QEvent *event)
{
    if (capturing_ && event->type() == QEvent::ShortcutOverride) {
        // Every key is the user's answer now, not a shortcut of the window.
        event->accept();
        return true;
    }
    if (capturing_ && event->type() == QEvent::KeyPress) {
        // Tab would move the focus away before keyPressEvent sees it.
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    // The user went to another window (or minimised this one): the keys no longer come here, so the
    // capture ends as Cancel would, and the app's hotkeys come back. The Fn key's question is a window
    // of ours that the user is answering.
    if (capturing_ && !selectingFnKey_ && event->type() == QEvent::WindowDeactivate)
        _cancelRecording();
    return QWidget::event(event);
}

void HotkeyRecorder::keyPressEvent(QKeyEvent *event)
{
    if (!capturing_) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        handleKeyDown(*event);
}

void HotkeyRecorder::keyReleaseEvent(QKeyEvent *event)
{
    if (!capturing_) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || !modifierAlone_)
        return;
    if (pendingCombo_) {
        // A modifier tapped after a combination was captured changes nothing.
        modifierAlone_ = false;
        return;
    }
    const std::optional<quint32> usage = usageOf(*event);
    if ((usage && isModifierUsage(*usage)) || isModifierKey(event->key()))
        refuse(AppText::modifiersAloneRefused);
}

void HotkeyRecorder::handleKeyDown(const QKeyEvent &event)
{
    const std::optional<quint32> usage = usageOf(event);
    if ((usage && isModifierUsage(*usage)) || isModifierKey(event.key())) {
        // Held for the key that follows; alone it is refused when let go.
        writeDebugConsoleLine(QStringLiteral("HotkeyRecorder: ignoring modifier key"));
        modifierAlone_ = true;
        return;
    }
    modifierAlone_ = false;
    if (!usage) {
        refuse(AppText::unknownKeyRefused);
        return;
    }
    const Qt::KeyboardModifiers held = event.modifiers();
    const HotkeyCombo combo{.usbHidUsage = *usage,
                            .alt = held.testFlag(Qt::AltModifier),
                            .shift = held.testFlag(Qt::ShiftModifier),
                            .control = held.testFlag(Qt::ControlModifier),
                            .meta = held.testFlag(Qt::MetaModifier)};
    if (switchesScreens(combo)) {
        refuse(AppText::screenSwitchRefused);
        return;
    }
    writeDebugConsoleLine(QStringLiteral("HotkeyRecorder: captured combo — ") + combo.displayName());
    pendingCombo_ = combo;
    refusal_.reset();
    refresh();
}

std::optional<quint32> HotkeyRecorder::usageOf(const QKeyEvent &event) const
{
    if (!physicalKeys_)
        return std::nullopt;
    return physicalKeys_->usbHidUsage(event.nativeScanCode());
}

void HotkeyRecorder::hideEvent(QHideEvent *event)
{
    // A recorder that left the screen (another step, a closed page) must not keep the hotkeys away.
    if (!event->spontaneous())
        stopCapturing();
    QWidget::hideEvent(event);
}

void HotkeyRecorder::stopCapturing()
{
    pendingCombo_.reset();
    refusal_.reset();
    modifierAlone_ = false;
    if (capturing_) {
        capturing_ = false;
        hotkeyService_->resume();
        emit capturingChanged(false);
    }
    refresh();
}

void HotkeyRecorder::refuse(AppText reason)
{
    pendingCombo_.reset();
    refusal_ = reason;
    modifierAlone_ = false;
    refresh();
}

void HotkeyRecorder::refresh()
{
    if (capturing_) {
        status_->setText(pendingCombo_ ? pendingCombo_->displayName() : appText(AppText::pressAnyKey));
        status_->setColour(AppTheme::recording);
    } else if (const auto current = hotkeys_->state().comboFor(mode_)) {
        status_->setText(current->displayName());
        status_->setColour(AppTheme::success);
    } else {
        status_->setText(appText(AppText::notSet));
        status_->setColour(AppTheme::error);
    }
    QFont font = status_->font();
    font.setWeight(capturing_ ? QFont::Medium : QFont::Normal);
    status_->setFont(font);

    reason_->setText(refusal_ ? appText(*refusal_) : QString());
    reason_->setVisible(capturing_ && refusal_);
    change_->setVisible(!capturing_);
    save_->setVisible(capturing_ && pendingCombo_);
    cancel_->setVisible(capturing_);
    hintRow_->setVisible(capturing_);
    useFnKey_->setEnabled(!selectingFnKey_);
}

} // namespace orvane
