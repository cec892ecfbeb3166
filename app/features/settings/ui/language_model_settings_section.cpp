/*
 * Shows the language model settings and hands the user's edits to a notifier, whose state decides
 * what is displayed. Saving, removing the key and testing are coroutines started from button
 * clicks; their outcome returns through onStateChanged into showState, apart from the saved flag,
 * which clears the key field and decides whether a test goes ahead. The section may be destroyed
 * while a coroutine waits, so save and test hold the notifier themselves and check a QPointer
 * before going on with the widget.
 */
#include "features/settings/ui/language_model_settings_section.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/settings/state/engine_settings_providers.h"
#include "features/settings/ui/connection_test_row.h"
#include "features/settings/ui/settings_field.h"
#include "ui/controls/app_button.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

namespace {

QString text(AppText key)
{
    return AppLocalizations::of().text(key);
}

// The switch has no default, so a compiler can warn when a new use lacks a text; the return after
// it covers a value outside the enumeration.
AppText useText(LanguageModelUse use)
{
    switch (use) {
    case LanguageModelUse::none: return AppText::noLanguageModel;
    case LanguageModelUse::ownGateway: return AppText::languageModelOwnGateway;
    case LanguageModelUse::account: return AppText::languageModelAccount;
    case LanguageModelUse::environment: return AppText::environmentOverridesLanguageModel;
    }
    return AppText::noLanguageModel;
}

// The state carries at most one problem, tied to one field. A field it does not concern gets
// nullopt, so each refresh also withdraws the message of a field that has since been corrected.
std::optional<QString> problemAt(const LanguageModelSettingsState &state, LanguageModelField field)
{
    if (state.problem && state.problem->field == field)
        return text(state.problem->text);
    return std::nullopt;
}

} // namespace

LanguageModelSettingsSection::LanguageModelSettingsSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , notifier_(container.read(languageModelSettingsProvider))
    , logger_(container.read(loggerProvider))
{
    setAccessibleName(text(AppText::languageModelSection));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new TextLabel(text(AppText::languageModelSection), TextStyle::headlineSmall));
    use_ = new TextLabel(QString(), TextStyle::bodySmall);
    use_->setWordWrap(true);
    layout->addWidget(use_);
    keysNote_ = new TextLabel(text(AppText::keysCannotBeStored), TextStyle::bodySmall, AppTheme::processing);
    keysNote_->setWordWrap(true);
    layout->addWidget(keysNote_);
    saveFailed_ = new TextLabel(text(AppText::engineSettingNotSaved), TextStyle::bodySmall, AppTheme::error);
    layout->addWidget(saveFailed_);

    address_
        = new SettingsField(text(AppText::gatewayAddressLabel), {.hint = text(AppText::gatewayAddressHint)});
    model_ = new SettingsField(text(AppText::gatewayModelLabel), {.hint = text(AppText::gatewayModelHint)});
    key_
        = new SettingsField(text(AppText::gatewayKeyLabel), {.hint = text(AppText::keyHint), .secret = true});
    layout->addWidget(address_);
    layout->addWidget(model_);
    layout->addWidget(key_);
    auto *buttons = new QHBoxLayout;
    save_ = new AppButton({.label = text(AppText::save), .size = AppButtonSize::small});
    removeKey_ = new AppButton(
        {.label = text(AppText::removeKey), .variant = AppButtonVariant::text, .size = AppButtonSize::small});
    buttons->addWidget(save_);
    buttons->addWidget(removeKey_);
    buttons->addStretch();
    layout->addLayout(buttons);
    test_ = new ConnectionTestRow;
    layout->addWidget(test_);
    // Given more room than it needs, the section keeps to the top instead of spreading its rows.
    layout->addStretch(1);

    connect(save_, &QPushButton::clicked, this,
            [this] { detach(save(), logger_, QStringLiteral("save the language model")); });
    connect(removeKey_, &QPushButton::clicked, this,
            [this] { detach(notifier_->removeKey(), logger_, QStringLiteral("remove the gateway key")); });
    connect(test_, &ConnectionTestRow::testRequested, this,
            [this] { detach(test(), logger_, QStringLiteral("test the language model")); });

    // Registered before load is started, so the state that loading brings in reaches the fields.
    notifier_->onStateChanged(this,
                              [this](const LanguageModelSettingsState &previous,
                                     const LanguageModelSettingsState &next) { showState(&previous, next); });
    // The null previous state makes showState fill the address and the model whatever they are; an
    // already loaded notifier is then shown at once and not loaded again.
    showState(nullptr, notifier_->state());
    if (!notifier_->state().loaded)
        detach(notifier_->load(), logger_, QStringLiteral("load the language model settings"));
}

// Everything except the address and model texts is simply set again from the state. The key's text
// is left alone, as the state says only whether one is stored, and the hint passes that on. When
// keys cannot be stored, the key field is disabled but the Save button is not, since the address
// and the model go through it too.
void LanguageModelSettingsSection::showState(const LanguageModelSettingsState *previous,
                                             const LanguageModelSettingsState &state)
{
    use_->setText(text(useText(state.use)));
    use_->setColour(state.use == LanguageModelUse::none ? AppTheme::processing : AppTheme::onSurface, 0.8);
    keysNote_->setVisible(!state.keysStorable);
    saveFailed_->setVisible(state.saveFailed);
    // Suppose the stored address is A and the user saves a B that is refused: the new state
    // differs only in its problem, the addresses compare equal, and B stays in the field under its
    // message.
    if (!previous || previous->address != state.address)
        address_->setText(state.address);
    if (!previous || previous->model != state.model)
        model_->setText(state.model);
    address_->setProblem(problemAt(state, LanguageModelField::address));
    model_->setProblem(problemAt(state, LanguageModelField::model));
    key_->setHint(text(state.keyStored ? AppText::keyStoredHint : AppText::keyHint));
    key_->setProblem(problemAt(state, LanguageModelField::key));
    // Without a secret store a key could not be kept: nothing offers to save one.
    key_->setFieldEnabled(state.keysStorable);
    removeKey_->setVisible(state.keyStored);
    test_->showResult(state.testing, state.testResult);
}

// Saves the three fields together and returns whether the notifier took them, which test() relies
// on. The texts are read before the wait begins, so typing during it does not alter what is saved.
QCoro::Task<bool> LanguageModelSettingsSection::save()
{
    // Becomes null if the section is destroyed during the wait; after co_await no member may be
    // touched without checking it.
    QPointer<LanguageModelSettingsSection> self(this);
    // This copy lives in the coroutine's frame and keeps the notifier alive until the call ends,
    // even if the section and its own pointer are gone.
    const auto notifier = notifier_;
    const bool saved = co_await notifier->save(address_->text(), model_->text(), key_->text());
    // The key field is emptied only after success. A refused key stays, so it can be corrected
    // without typing it again.
    if (self && saved)
        key_->setText(QString());
    co_return saved;
}

// Tests what is stored, which after a successful save is what the fields held.
QCoro::Task<> LanguageModelSettingsSection::test()
{
    QPointer<LanguageModelSettingsSection> self(this);
    const auto notifier = notifier_;
    // What is typed is what the user means to try: it is saved first.
    const bool saved = co_await save();
    // A refused save ends here: testing would try the older stored values, not the ones on the
    // screen. The check of `self` also stops the test when the section closed meanwhile.
    if (!self || !saved)
        co_return;
    co_await notifier->test();
}

} // namespace orvane
