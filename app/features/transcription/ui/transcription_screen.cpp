/*
 * Builds the main window's content and ties it to the dictation session, hotkeys, updates and
 * notes. User actions go out to those services, mostly as detached tasks or direct calls, and
 * their state comes back through listeners. For the session, `onSessionChanged` first adjusts
 * `showChanges_` and then `render` sets the widgets from the whole state. `showChanges_` is the
 * one piece of display state kept here rather than in the session, so code that changes it has to
 * render again. Other pages are opened through `openPage`, whether from a button or from the
 * navigation channel.
 */
#include "features/transcription/ui/transcription_screen.h"

#include "core/channels/binary_messenger_provider.h"
#include "core/channels/channel_names.h"
#include "core/channels/method_channel.h"
#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/notes/state/notes_providers.h"
#include "features/transcription/state/transcription_providers.h"
#include "features/transcription/ui/floating_bar.h"
#include "features/transcription/ui/hotkey_hint.h"
#include "features/transcription/ui/note_export_notice.h"
#include "features/transcription/ui/outcome_row.h"
#include "features/transcription/ui/recognition_engine_line.h"
#include "features/transcription/ui/record_button.h"
#include "features/transcription/ui/result_card.h"
#include "features/transcription/ui/update_banner.h"
#include "features/transcription/ui/wayland_notice.h"
#include "services/clipboard/clipboard_service_provider.h"
#include "services/hotkey/hotkey_providers.h"
#include "services/stt/stt_service_provider.h"
#include "services/update/update_providers.h"
#include "ui/controls/app_button.h"
#include "ui/controls/status_badge.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/page_stack.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The button shows only an icon, so `name` is what a screen reader has to announce. It is made
// without a parent and gets one from the layout it is added to.
AppButton *headerButton(AppIcon icon, AppText name)
{
    return new AppButton({.icon = icon, .variant = AppButtonVariant::icon, .accessibleName = appText(name)});
}

} // namespace

// Widgets are created without parents in the initialiser list and adopted when they join the
// layout on `this`. The engine name is dereferenced unchecked, so its provider must hold a value
// by the time the screen is built.
TranscriptionScreen::TranscriptionScreen(ProviderContainer &container, const AppPages &pages, QWidget *parent)
    : QWidget(parent)
    , pages_(pages)
    , session_(container.read(transcriptionProvider))
    , hotkeys_(container.read(hotkeyProvider))
    , update_(container.read(updateProvider))
    , notes_(container.read(notesProvider))
    , clipboard_(container.read(clipboardServiceProvider))
    , logger_(container.read(loggerProvider))
    , navigation_(std::make_unique<MethodChannel>(channel_names::kNavigation,
                                                  container.read(binaryMessengerProvider)))
    , badge_(new StatusBadge)
    , updateBanner_(new UpdateBanner)
    , bar_(new FloatingBar)
    , card_(new ResultCard)
    , showChangesButton_(new AppButton({.label = appText(AppText::showChanges),
                                        .icon = AppIcon::compareArrows,
                                        .variant = AppButtonVariant::secondary,
                                        .size = AppButtonSize::small}))
    , outcome_(new OutcomeRow)
    , recordButton_(new RecordButton)
    , hotkeyHint_(new HotkeyHint)
    , engineLine_(new RecognitionEngineLine(*container.read(sttEngineNameProvider)))
{
    const PlatformComponents components = container.read(platformComponentsProvider);

    auto *history = headerButton(AppIcon::history, AppText::history);
    auto *snippets = headerButton(AppIcon::snippet, AppText::snippets);
    auto *notes = headerButton(AppIcon::note, AppText::quickNotes);
    auto *settings = headerButton(AppIcon::settings, AppText::settings);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(AppTheme::cardMargin, 0, 0, 0);
    header->setSpacing(10);
    header->addWidget(new TextLabel(appText(AppText::appTitle), TextStyle::headlineMedium));
    header->addWidget(badge_);
    header->addStretch(1);
    for (AppButton *button : {history, snippets, notes, settings})
        header->addWidget(button);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addLayout(header);
    // The notice is built only in a Wayland session; elsewhere the column has no widget or gap for
    // it.
    if (components.wayland.isWayland()) {
        auto *notice = new WaylandNotice(components.wayland.pastesIntoWaylandWindows);
        connect(notice, &WaylandNotice::keyBindingsRequested, this, [this] { openPage(pages_.keyBindings); });
        column->addWidget(notice);
    }
    column->addWidget(updateBanner_);
    // In line with the cards, whose edges sit a card margin in.
    auto *barRow = new QHBoxLayout;
    barRow->setContentsMargins(AppTheme::cardMargin, 0, AppTheme::cardMargin, 0);
    barRow->addWidget(bar_);
    column->addLayout(barRow);
    // The only stretch in the column, so the card takes the spare height and the rows around it
    // keep their own.
    column->addWidget(card_, 1);
    column->addWidget(showChangesButton_, 0, Qt::AlignHCenter);
    column->addWidget(outcome_);
    column->addSpacing(4);
    column->addWidget(recordButton_, 0, Qt::AlignHCenter);
    column->addWidget(hotkeyHint_);
    column->addWidget(engineLine_);

    connect(history, &QPushButton::clicked, this, [this] { openPage(pages_.history); });
    connect(snippets, &QPushButton::clicked, this, [this] { openPage(pages_.snippets); });
    connect(notes, &QPushButton::clicked, this, &TranscriptionScreen::openNotes);
    connect(settings, &QPushButton::clicked, this, [this] { openPage(pages_.settings); });

    // Shared by the record button and the card's retry, so trying again after an error is the same
    // request as pressing the button. `detach` is given the logger and a label because nothing
    // here waits for the task.
    const auto toggle
        = [this] { detach(session_->toggleRecording(), logger_, QStringLiteral("toggle recording")); };
    connect(recordButton_, &QAbstractButton::clicked, this, toggle);
    connect(card_, &ResultCard::retryRequested, this, toggle);
    connect(bar_, &FloatingBar::stopRequested, this,
            [this] { detach(session_->stopRecording(), logger_, QStringLiteral("stop recording")); });
    connect(showChangesButton_, &QPushButton::clicked, this, [this] { setShowChanges(true); });
    // Accepting needs no copy or state change: `finalText` already holds the rewritten words, and
    // closing the changes view makes `render` show them.
    connect(card_, &ResultCard::acceptAllRequested, this, [this] { setShowChanges(false); });
    // The raw text is read at the moment of the press, not captured when connecting, so it belongs
    // to the current dictation.
    connect(card_, &ResultCard::revertRequested, this,
            [this] { copyAndCloseChanges(session_->state().rawText); });
    connect(card_, &ResultCard::applyRequested, this, &TranscriptionScreen::copyAndCloseChanges);
    connect(outcome_, &OutcomeRow::exportRequested, this,
            [this](bool asMarkdown) { notes_->saveNote(asMarkdown); });
    connect(updateBanner_, &UpdateBanner::laterRequested, this, [this] { update_->dismiss(); });
    connect(updateBanner_, &UpdateBanner::updateRequested, this, [this] { update_->downloadUpdate(); });

    session_->onStateChanged(this,
                             [this](const TranscriptionState &previous, const TranscriptionState &next) {
                                 onSessionChanged(previous, next);
                             });
    hotkeys_->onStateChanged(
        this, [this](const HotkeyState &, const HotkeyState &next) { hotkeyHint_->setHotkeyState(next); });
    update_->onStateChanged(
        this, [this](const UpdateState &, const UpdateState &next) { updateBanner_->setState(next); });
    // The screen is the notice's QObject parent and so deletes it. The getter holds `container` by
    // reference and reads the revealer when asked, so the container must outlive the notice.
    new NoteExportNotice(
        this, notes_, [&container] { return container.read(platformComponentsProvider).fileRevealer; },
        logger_);
    installNavigationHandler();

    // The listeners above handle changes; these calls put the current states on screen at the
    // start. They come last because `render` touches widgets that must already be built and
    // placed.
    hotkeyHint_->setHotkeyState(hotkeys_->state());
    updateBanner_->setState(update_->state());
    render(session_->state());
}

// Defined in this file, where `MethodChannel` is a complete type, as destroying the owned channel
// requires.
TranscriptionScreen::~TranscriptionScreen() = default;

// Changes `showChanges_` only when the status itself moves. An update that stays in `done`
// therefore leaves the user's choice alone: once the changes are closed, a later change to another
// field does not reopen them. The flag is set before `render`, which reads it.
void TranscriptionScreen::onSessionChanged(const TranscriptionState &previous, const TranscriptionState &next)
{
    if (next.status != previous.status) {
        // Every rewritten result opens with its changes; the next recording puts them away.
        if (next.status == AppStatus::done && next.wasAiCleaned)
            showChanges_ = true;
        else if (next.status == AppStatus::recording)
            showChanges_ = false;
    }
    render(next);
}

// Derives the display from `state` and `showChanges_` alone, so it can be called at any time and
// repeated without harm. Widgets that apply to some statuses only are hidden in the others instead
// of being removed.
void TranscriptionScreen::render(const TranscriptionState &state)
{
    const AppStatus status = state.status;
    if (badge_->status() != status)
        badge_->setStatus(status);
    bar_->setContent({.status = status,
                      .mode = state.activeDictationMode,
                      .successMessage
                      = state.savedAsNote ? std::optional(appText(AppText::savedToQuickNotes)) : std::nullopt,
                      .liveText = status == AppStatus::recording ? state.partialText : QString()});

    // The flag can outlast the result it was set for, so it counts only together with
    // `wasAiCleaned`.
    const bool comparing = showChanges_ && state.wasAiCleaned;
    // The order is the priority: an error hides even an open comparison, and a comparison hides
    // the plain words. Otherwise idle and done show the final text, and the remaining statuses
    // show the partial text, which may be empty and then gives the card's empty state.
    if (state.error)
        card_->showError(state.error->userMessage);
    else if (comparing)
        card_->showChanges(state.rawText, state.finalText);
    else
        card_->showText(status == AppStatus::idle || status == AppStatus::done ? state.finalText
                                                                               : state.partialText);

    // Offers the way back to the changes only while they are closed, so this button and the
    // changes view are not on screen together.
    showChangesButton_->setVisible(status == AppStatus::done && state.wasAiCleaned && !showChanges_);
    outcome_->setVisible(status == AppStatus::done);
    // Outside `done` the row is hidden and keeps its last words, so a delivery that is still
    // undecided is not described.
    if (status == AppStatus::done)
        outcome_->setOutcome(state.wasPasted, state.savedAsNote);
    recordButton_->setStatus(status);
    // The state's flag alone is not enough: the line goes away while a new dictation is recorded
    // or processed, even if the flag is still set from the last one.
    engineLine_->setRecognisedOffline(state.recognisedOffline
                                      && (status == AppStatus::done || status == AppStatus::idle));
}

// Renders from the current session state at once, since changing the flag does not notify the
// session's listener.
void TranscriptionScreen::setShowChanges(bool show)
{
    showChanges_ = show;
    render(session_->state());
}

// Serves both taking all changes back, with the raw text, and applying a selection, with the text
// the card hands over. The copy is detached, so the view closes without waiting for it to finish.
void TranscriptionScreen::copyAndCloseChanges(const QString &text)
{
    detach(clipboard_->copyToClipboard(text), logger_, QStringLiteral("copy the chosen text"));
    setShowChanges(false);
}

// Needs both an enclosing `PageStack` and a factory that is set; if either is missing it logs a
// warning and does nothing. The factory runs only after that check, so no page is built without a
// stack to take it.
void TranscriptionScreen::openPage(const AppPages::Factory &page)
{
    PageStack *stack = PageStack::of(this);
    if (!stack || !page) {
        logger_->warning(QStringLiteral("Main screen: the page cannot be opened here"));
        return;
    }
    stack->push(page());
}

void TranscriptionScreen::openNotes()
{
    // Each press with a result keeps it in a note of its own.
    const QString text = session_->state().finalText;
    if (!text.isEmpty()) {
        // The new note has to be created before the text is appended, because the append goes to
        // whichever note is active. Both happen before the page opens, so the result is kept even
        // if `openPage` gives up.
        notes_->createNote();
        notes_->appendToActiveNote(text);
    }
    openPage(pages_.notes);
}

// Handles `openSettings` calls from the navigation channel and answers other methods with
// `notImplemented`.
void TranscriptionScreen::installNavigationHandler()
{
    // The captured `self` lives in the handler object, not in the coroutine's frame. It is used
    // here before any suspension; if a `co_await` is added ahead of it, copy it to a local first.
    navigation_->setMethodCallHandler([self = QPointer(this)](MethodCall call) -> QCoro::Task<MethodResult> {
        if (call.method != QLatin1String("openSettings"))
            co_return MethodResult::notImplemented();
        // Only over the main screen while the user sees it, never over another page or a hidden window.
        if (self && self->isVisible())
            self->openPage(self->pages_.settings);
        // Success means the call was understood: the reply is the same when the screen is hidden
        // and no page was opened.
        co_return MethodResult::success();
    });
}

} // namespace orvane
