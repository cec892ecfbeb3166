// The user's own terminal window classes: stored as a JSON list in the real preference store, edited
// through the notifier and the settings section, and handed to the runner with every paste.
#include "core/platform/platform_components_provider.h"
#include "core/settings/settings_registry.h"
#include "fakes/runner/recording_paste_runner.h"
#include "features/settings/state/terminal_classes_providers.h"
#include "features/settings/ui/terminal_list_section.h"
#include "services/clipboard/clipboard_service_provider.h"
#include "support/await_task.h"
#include "support/widget_lookup.h"
#include "ui/controls/app_text_field.h"
#include "ui/theme/app_theme.h"
#include "unit/features/store_test_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>

namespace orvane {
namespace {

// Each call of notifier() builds a new repository and notifier over the same store_, so a second
// one reads only what the first one saved, as a restarted app would.
class TerminalClassesTest : public test::StoreTestFixture
{
protected:
    std::shared_ptr<TerminalClassesRepository> repository() const
    {
        return std::make_shared<TerminalClassesRepository>(store_, logger_, clock_);
    }
    std::shared_ptr<TerminalClassesNotifier> notifier() const
    {
        return std::make_shared<TerminalClassesNotifier>(repository(), logger_);
    }
    // The raw JSON text under the key, read past the repository, so a test sees the stored form
    // itself. A key that was never written gives a null string.
    QString stored() const { return store_->getText(settings::terminalClasses.key).value_or(QString()); }
};

TEST_F(TerminalClassesTest, ClassesAreAddedTrimmedOnceWhateverTheirCaseAndStoredInOrder)
{
    using Outcome = TerminalClassesNotifier::AddOutcome;
    auto terminals = notifier();
    // The cases build on each other and must stay in this order: "eterm" and "ETERM " are refused
    // because the first case left "Eterm" in the list. The two long names pin the limit as
    // inclusive: kMaxClassLength characters pass, one more does not.
    const QList<std::tuple<QString, Outcome>> cases{
        {"  Eterm\t", Outcome::added},
        {"eterm", Outcome::alreadyListed},
        {"ETERM ", Outcome::alreadyListed},
        {"   ", Outcome::empty},
        {QString(TerminalClassesState::kMaxClassLength + 1, 'x'), Outcome::tooLong},
        {QString(TerminalClassesState::kMaxClassLength, 'x'), Outcome::added},
        {"Hyper Term", Outcome::added},
    };
    for (const auto &[windowClass, outcome] : cases) {
        SCOPED_TRACE(windowClass.toStdString());
        EXPECT_EQ(terminals->add(windowClass), outcome);
    }
    // The first spelling wins: the later "eterm" and "ETERM " neither replace "Eterm" nor move it,
    // and the inner space of "Hyper Term" survives the trimming.
    const QStringList expected{"Eterm", QString(TerminalClassesState::kMaxClassLength, 'x'), "Hyper Term"};
    EXPECT_EQ(terminals->state().classes, expected);
    // Compact JSON without spaces, compared character by character.
    EXPECT_EQ(stored(),
              R"(["Eterm",")" + QString(TerminalClassesState::kMaxClassLength, 'x') + R"(","Hyper Term"])");
    EXPECT_EQ(notifier()->state().classes, expected) << "a new run reads what was stored";
    // The classes are the user's words about their own desktop: the log only counts them.
    EXPECT_FALSE(logger_->entries.join('\n').contains("Eterm"));

    terminals->remove("Eterm");
    // Removing a class that is not listed leaves the rest untouched, so the new notifier below
    // finds the old list less its first entry.
    terminals->remove("not listed");
    EXPECT_EQ(notifier()->state().classes, expected.mid(1));

    // Three classes less the removed one leave two, so the loop starts at term-2 and adds distinct
    // names until kMaxClasses is reached. The next name is new and short, which leaves the full
    // list as the reason to refuse it.
    for (int i = terminals->state().classes.size(); i < TerminalClassesState::kMaxClasses; ++i)
        ASSERT_EQ(terminals->add(QStringLiteral("term-%1").arg(i)), Outcome::added);
    EXPECT_EQ(terminals->add("one too many"), Outcome::full);
}

TEST_F(TerminalClassesTest, AnUnreadableListIsKeptAsideAndAFailedSaveKeepsTheChangeInMemory)
{
    // Valid JSON, but 5 is not a string. One bad entry makes the whole list unreadable: "Eterm" is
    // not rescued from it.
    store_->setText(settings::terminalClasses.key, R"(["Eterm", 5])");
    auto terminals = notifier();
    EXPECT_TRUE(terminals->state().classes.isEmpty());
    // The exact old text stays under the aside key, so a later save to the main key cannot destroy
    // it.
    EXPECT_EQ(store_->getText(asideKey(settings::terminalClasses.key)), R"(["Eterm", 5])");

    failWritesOf(settings::terminalClasses.key);
    // The outcome tells what happened to the list in memory. The failed write shows separately, in
    // the state's error and in the log.
    EXPECT_EQ(terminals->add("Eterm"), TerminalClassesNotifier::AddOutcome::added);
    EXPECT_EQ(terminals->state().classes, QStringList{"Eterm"});
    EXPECT_TRUE(terminals->state().error.has_value());
    EXPECT_EQ(errors().first(), "ERROR Failed to save the terminal window classes");
}

// The paste hands the runner the list as it is at that moment; with none listed the call keeps its
// argument-free form.
TEST_F(TerminalClassesTest, EachPasteSendsTheClassesListedAtThatMoment)
{
    auto [appEnd, runnerEnd] = BinaryMessenger::createPair();
    fakes::RecordingPasteRunner runner(runnerEnd);
    ProviderContainer container(overrides());
    container.set(platformComponentsProvider, PlatformComponents{.messenger = appEnd});
    // The same service object makes both pastes, so the second call shows that the list is looked
    // up per paste and not captured when the service is built.
    const auto clipboard = container.read(clipboardServiceProvider);

    EXPECT_TRUE(test::awaitTask(clipboard->copyAndPaste("first")));
    container.read(terminalClassesProvider)->add("Eterm");
    EXPECT_TRUE(test::awaitTask(clipboard->copyAndPaste("second")));

    ASSERT_EQ(runner.calls.size(), 2);
    // An invalid QVariant means no argument at all, which differs from a map holding an empty
    // list.
    EXPECT_FALSE(runner.calls[0].arguments.isValid());
    EXPECT_EQ(runner.calls[1].arguments,
              QVariant(QVariantMap{{"terminalClasses", QVariantList{QStringLiteral("Eterm")}}}));
}

TEST_F(TerminalClassesTest, TheSectionAddsRefusesWithAReasonAndRemoves)
{
    AppTheme::apply(*qApp, *logger_);
    ProviderContainer container(overrides());
    // Listed before the section exists, so its row must come from the state the section finds when
    // it is built.
    container.read(terminalClassesProvider)->add("Eterm");
    TerminalListSection section(container);
    section.show();
    auto *field = section.findChild<AppTextField *>();
    ASSERT_NE(field, nullptr);
    QAbstractButton *add = test::findButton(&section, "Add");
    ASSERT_NE(add, nullptr);
    EXPECT_NE(test::findLabel(&section, "Eterm"), nullptr);

    // Differs from the listed class only in case, which is enough for a refusal.
    field->setText("eterm");
    add->click();
    EXPECT_NE(test::findLabel(&section, "This window class is already listed."), nullptr);

    field->setText(" Hyper ");
    // Submitting from the field is the second way in beside the Add button. The text still carries
    // its spaces here, and "Hyper" is what gets listed.
    emit field->submitted(field->text());
    QCoreApplication::processEvents(); // a row added to a shown section shows on the next turn
    EXPECT_EQ(container.read(terminalClassesProvider)->state().classes, (QStringList{"Eterm", "Hyper"}));
    EXPECT_NE(test::findLabel(&section, "Hyper"), nullptr);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(test::findLabel(&section, "This window class is already listed."), nullptr)
        << "the refusal is gone once a class was added";

    QAbstractButton *remove = test::findButton(&section, "Remove Eterm");
    ASSERT_NE(remove, nullptr);
    remove->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(container.read(terminalClassesProvider)->state().classes, QStringList{"Hyper"});
    EXPECT_EQ(test::findLabel(&section, "Eterm"), nullptr);
    EXPECT_EQ(QString(stored()), R"(["Hyper"])");

    // How it looks, with a refusal showing, for a person to check.
    field->setText("   ");
    add->click();
    QCoreApplication::processEvents();
    // The height is taken after the events have run, so that the size hint can count the refusal
    // line.
    section.resize(520, section.sizeHint().height());
    const QDir folder(QStringLiteral(ORVANE_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath("."));
    EXPECT_TRUE(section.grab().save(folder.filePath("terminal-list-section.png")));
}

} // namespace
} // namespace orvane
