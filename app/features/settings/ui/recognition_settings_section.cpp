/*
 * Lets the user choose the recognition engine and edit what the cloud and server engines need.
 * Clicks and saves go to a notifier, and its state comes back through onStateChanged into
 * showState, which checks the matching choice, shows the matching panel and places any problem
 * under its field. Both panels exist from the start and are only shown or hidden. Keys and server
 * fields are saved by coroutines that may outlast the section, so these hold the notifier
 * themselves and check a QPointer before touching a field again.
 */
#include "features/settings/ui/recognition_settings_section.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/settings/state/engine_settings_providers.h"
#include "features/settings/ui/connection_test_row.h"
#include "features/settings/ui/settings_field.h"
#include "ui/controls/app_button.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

QString text(AppText key)
{
    return AppLocalizations::of().text(key);
}

// Makes an empty wrapping label for the caller to fill. The defaults give the muted look of the
// descriptions; the warnings pass their own colour at full opacity.
TextLabel *note(QRgb colour = AppTheme::onSurface, double opacity = 0.7)
{
    auto *label = new TextLabel(QString(), TextStyle::bodySmall, colour, opacity);
    label->setWordWrap(true);
    return label;
}

AppButton *button(AppText label, AppButtonVariant variant)
{
    return new AppButton({.label = text(label), .variant = variant, .size = AppButtonSize::small});
}

// Answers for one field at a time: with a problem recorded at serverModel, the address and the
// keys get nullopt, which replaces whatever message they had before.
std::optional<QString> problemAt(const RecognitionSettingsState &state, RecognitionField field)
{
    if (state.problem && state.problem->field == field)
        return text(state.problem->text);
    return std::nullopt;
}

} // namespace

RecognitionSettingsSection::RecognitionSettingsSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , notifier_(container.read(recognitionSettingsProvider))
    , logger_(container.read(loggerProvider))
{
    setAccessibleName(text(AppText::recognitionSection));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new TextLabel(text(AppText::recognitionSection), TextStyle::headlineSmall));

    // A button group is exclusive by default, so checking one choice in showState unchecks the
    // others.
    auto *group = new QButtonGroup(this);
    // Pairs each engine with its label and description, in the order shown. An engine missing here
    // would have no button in choices_.
    const std::pair<SttEngine, std::pair<AppText, AppText>> engines[] = {
        {SttEngine::local, {AppText::engineOffline, AppText::engineOfflineDescription}},
        {SttEngine::deepgram, {AppText::engineCloud, AppText::engineCloudDescription}},
        {SttEngine::localServer, {AppText::engineServer, AppText::engineServerDescription}},
    };
    for (const auto &[engine, words] : engines) {
        auto *choice = new QRadioButton(text(words.first));
        choice->setFont(AppTypography::font(TextStyle::bodyLarge));
        // The visible description is a separate label, so the button is given the same words for
        // screen readers.
        choice->setAccessibleDescription(text(words.second));
        group->addButton(choice);
        choices_.insert(engine, choice);
        layout->addWidget(choice);
        auto *description = note();
        description->setText(text(words.second));
        description->setContentsMargins(26, 0, 0, 4);
        layout->addWidget(description);
        // QRadioButton emits clicked for the user's action and not for setChecked, so showing a
        // state does not choose an engine again. The engine is copied into the closure, as the
        // loop's binding does not outlive the loop.
        connect(choice, &QRadioButton::clicked, this,
                [this, engine = engine] { notifier_->chooseEngine(engine); });
    }

    inUse_ = new TextLabel(QString(), TextStyle::labelMedium, AppTheme::primary);
    layout->addWidget(inUse_);
    environmentNote_ = note(AppTheme::processing, 1.0);
    environmentNote_->setText(text(AppText::environmentOverridesEngine));
    layout->addWidget(environmentNote_);
    keysNote_ = note(AppTheme::processing, 1.0);
    keysNote_->setText(text(AppText::keysCannotBeStored));
    layout->addWidget(keysNote_);
    saveFailed_ = note(AppTheme::error, 1.0);
    saveFailed_->setText(text(AppText::engineSettingNotSaved));
    layout->addWidget(saveFailed_);

    // Built whatever the current choice is: showState needs the widgets of both, and what was
    // typed in one panel is still there after switching to another engine and back.
    cloudPanel_ = buildCloudPanel();
    layout->addWidget(cloudPanel_);
    serverPanel_ = buildServerPanel();
    layout->addWidget(serverPanel_);
    test_ = new ConnectionTestRow;
    layout->addWidget(test_);
    // Given more room than it needs, the section keeps to the top instead of spreading its rows.
    layout->addStretch(1);
    connect(test_, &ConnectionTestRow::testRequested, this,
            [this] { run(test(), QStringLiteral("test the recognition engine")); });

    // The listener comes first, then the state held now, then loading if that has not been done;
    // what loading finds therefore arrives through the listener.
    notifier_->onStateChanged(this,
                              [this](const RecognitionSettingsState &previous,
                                     const RecognitionSettingsState &next) { showState(&previous, next); });
    showState(nullptr, notifier_->state());
    if (!notifier_->state().loaded)
        run(notifier_->load(), QStringLiteral("load the recognition settings"));
}

QWidget *RecognitionSettingsSection::buildCloudPanel()
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 4, 0, 0);
    cloudKey_
        = new SettingsField(text(AppText::cloudKeyLabel), {.hint = text(AppText::keyHint), .secret = true});
    layout->addWidget(cloudKey_);
    auto *buttons = new QHBoxLayout;
    saveCloudKey_ = button(AppText::save, AppButtonVariant::primary);
    removeCloudKey_ = button(AppText::removeKey, AppButtonVariant::text);
    buttons->addWidget(saveCloudKey_);
    buttons->addWidget(removeCloudKey_);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(saveCloudKey_, &QPushButton::clicked, this,
            [this] { run(saveCloudKey(), QStringLiteral("save the cloud key")); });
    // Submitting the field does the same as the button. When keys cannot be stored, showState
    // disables both ways in.
    connect(cloudKey_->field(), &AppTextField::submitted, this,
            [this] { run(saveCloudKey(), QStringLiteral("save the cloud key")); });
    connect(removeCloudKey_, &QPushButton::clicked, this, [this] {
        run(notifier_->removeKey(RecognitionField::cloudKey), QStringLiteral("remove the cloud key"));
    });
    return panel;
}

// One button saves the address, the model and the key in a single call, while removing the key is
// separate and leaves the other two alone.
QWidget *RecognitionSettingsSection::buildServerPanel()
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 4, 0, 0);
    serverAddress_
        = new SettingsField(text(AppText::serverAddressLabel), {.hint = text(AppText::serverAddressHint)});
    serverModel_ = new SettingsField(text(AppText::serverModelLabel), {.hint = QStringLiteral("whisper-1")});
    serverKey_
        = new SettingsField(text(AppText::serverKeyLabel), {.hint = text(AppText::keyHint), .secret = true});
    layout->addWidget(serverAddress_);
    layout->addWidget(serverModel_);
    layout->addWidget(serverKey_);
    auto *buttons = new QHBoxLayout;
    saveServer_ = button(AppText::save, AppButtonVariant::primary);
    removeServerKey_ = button(AppText::removeKey, AppButtonVariant::text);
    buttons->addWidget(saveServer_);
    buttons->addWidget(removeServerKey_);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Detached directly because saveServer returns a Task<bool>, which run, taking a Task<>, does
    // not accept; test() needs that result.
    connect(saveServer_, &QPushButton::clicked, this,
            [this] { detach(saveServer(), logger_, QStringLiteral("save the speech server")); });
    connect(removeServerKey_, &QPushButton::clicked, this, [this] {
        run(notifier_->removeKey(RecognitionField::serverKey),
            QStringLiteral("remove the speech server key"));
    });
    return panel;
}

// Brings the whole section in line with the state. It is safe to repeat: the server's address and
// model are rewritten only when their stored values changed, and the key fields' texts are not
// touched at all.
void RecognitionSettingsSection::showState(const RecognitionSettingsState *previous,
                                           const RecognitionSettingsState &state)
{
    // An engine without a button yields null here and leaves the checked choice as it was.
    if (QRadioButton *choice = choices_.value(state.choice))
        choice->setChecked(true);
    // The engine in use is kept apart from the choice, since the environment can override what was
    // picked. An empty name leaves the line blank.
    inUse_->setText(state.engineInUse.isEmpty() ? QString()
                                                : AppLocalizations::of().engineInUse(state.engineInUse));
    environmentNote_->setVisible(state.environmentOverride);
    keysNote_->setVisible(!state.keysStorable);
    saveFailed_->setVisible(state.saveFailed);

    cloudPanel_->setVisible(state.choice == SttEngine::deepgram);
    cloudKey_->setHint(text(state.cloudKeyStored ? AppText::keyStoredHint : AppText::keyHint));
    cloudKey_->setProblem(problemAt(state, RecognitionField::cloudKey));
    // Without a secret store a key could not be kept: nothing offers to save one.
    cloudKey_->setFieldEnabled(state.keysStorable);
    // This button saves nothing but a key, so it is disabled along with the field. The server's
    // Save stays enabled, because its address and model can be saved without one.
    saveCloudKey_->setEnabled(state.keysStorable);
    removeCloudKey_->setVisible(state.cloudKeyStored);

    serverPanel_->setVisible(state.choice == SttEngine::localServer);
    // If model M is stored and the user saves an N that is refused, the stored model is still M in
    // both states, so N remains in the field to be corrected.
    if (!previous || previous->serverAddress != state.serverAddress)
        serverAddress_->setText(state.serverAddress);
    if (!previous || previous->serverModel != state.serverModel)
        serverModel_->setText(state.serverModel);
    serverAddress_->setProblem(problemAt(state, RecognitionField::serverAddress));
    serverModel_->setProblem(problemAt(state, RecognitionField::serverModel));
    serverKey_->setHint(text(state.serverKeyStored ? AppText::keyStoredHint : AppText::keyHint));
    serverKey_->setProblem(problemAt(state, RecognitionField::serverKey));
    serverKey_->setFieldEnabled(state.keysStorable);
    removeServerKey_->setVisible(state.serverKeyStored);

    test_->setVisible(state.choice != SttEngine::local);
    test_->showResult(state.testing, state.testResult);
}

// The common way to start a Task<> from a slot without waiting for it. The task is moved because a
// QCoro task cannot be copied, and `what` names the action for detach.
void RecognitionSettingsSection::run(QCoro::Task<> task, const QString &what)
{
    detach(std::move(task), logger_, what);
}

// Reads the key before the wait and empties the field only if the notifier saved it and the
// section still exists; after a refusal the typed key stays.
QCoro::Task<> RecognitionSettingsSection::saveCloudKey()
{
    QPointer<RecognitionSettingsSection> self(this);
    // Held in the coroutine's frame, so the notifier outlives the wait even when the section and
    // its member pointer do not.
    const auto notifier = notifier_;
    const bool saved = co_await notifier->saveCloudKey(cloudKey_->text());
    if (self && saved)
        cloudKey_->setText(QString());
}

// Returns whether the server's values were saved, so test() knows whether to continue.
QCoro::Task<bool> RecognitionSettingsSection::saveServer()
{
    QPointer<RecognitionSettingsSection> self(this);
    const auto notifier = notifier_;
    const bool saved
        = co_await notifier->saveServer(serverAddress_->text(), serverModel_->text(), serverKey_->text());
    // Only the key is emptied, as it is not shown once stored; the address and the model stay
    // readable in their fields.
    if (self && saved)
        serverKey_->setText(QString());
    co_return saved;
}

// Tests the chosen engine with the notifier's own values. For the cloud engine a key typed but not
// yet saved takes no part, because only the server's fields are saved on the way.
QCoro::Task<> RecognitionSettingsSection::test()
{
    QPointer<RecognitionSettingsSection> self(this);
    const auto notifier = notifier_;
    // What is typed is what the user means to try: a server's fields are saved first.
    if (notifier->state().choice == SttEngine::localServer) {
        const bool saved = co_await saveServer();
        // Stops when the section has closed or the save was refused; going on would test the
        // server stored earlier instead of the one typed.
        if (!self || !saved)
            co_return;
    }
    co_await notifier->test();
}

} // namespace orvane
