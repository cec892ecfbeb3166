#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/widget_lookup.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_dialog.h"
#include "ui/controls/app_drop_down.h"
#include "ui/controls/app_empty_state.h"
#include "ui/controls/app_snackbar.h"
#include "ui/controls/app_text_field.h"
#include "ui/controls/app_toggle.h"
#include "ui/controls/clamped_label.h"
#include "ui/controls/status_badge.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// A shown top-level window to put controls in, as a screen would.
struct Window
{
    Window()
    {
        widget->resize(480, 360);
        new QVBoxLayout(widget.get());
    }
    template<typename T>
    T *add(T *control)
    {
        widget->layout()->addWidget(control);
        return control;
    }
    void show()
    {
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    }
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
};

// The lines a label's shown text takes at its width.
int linesShown(const QLabel &label)
{
    const QRect bounds
        = label.fontMetrics().boundingRect(label.contentsRect(), Qt::TextWordWrap, label.text());
    return bounds.height() / label.fontMetrics().lineSpacing();
}

TEST(ClampedLabel, CutsItsTextToItsLinesOnceShownAndAgainWhenItsWidthChanges)
{
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    words = words.trimmed();
    Window window;
    auto *label = window.add(new ClampedLabel(TextStyle::bodyMedium, 2));
    label->setFullText(words);
    EXPECT_EQ(label->text(), words) << "not cut before it has a width of its own";

    window.show();
    ASSERT_TRUE(label->text().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(words.startsWith(label->text().section(' ', 0, 2)));
    EXPECT_EQ(linesShown(*label), 2);

    const QString wide = label->text();
    window.widget->resize(240, 360);
    ASSERT_TRUE(test::waitUntil([&] { return label->text() != wide; }));
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("…")));
    EXPECT_EQ(linesShown(*label), 2);

    label->setMaxLines(ClampedLabel::kUnlimited);
    EXPECT_EQ(label->text(), words);
    label->setMaxLines(2);
    label->setFullText(QStringLiteral("short"));
    EXPECT_EQ(label->text(), QStringLiteral("short"));
}

class AppButtonLoading : public testing::TestWithParam<AppButtonVariant>
{
};

TEST_P(AppButtonLoading, IgnoresPressesAndComesBackAsItWas)
{
    Window window;
    auto *button = window.add(new AppButton(
        {.label = "Save", .icon = AppIcon::check, .variant = GetParam(), .accessibleName = "Save"}));
    window.show();
    QSignalSpy clicks(button, &QPushButton::clicked);

    button->setLoading(true);
    QTest::mouseClick(button, Qt::LeftButton);
    // A screen that enables its buttons while one is busy must not make it pressable.
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(button->text().isEmpty());

    button->setLoading(false);
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(button->accessibleName(), "Save");
    if (GetParam() != AppButtonVariant::icon) {
        EXPECT_EQ(button->text(), "Save");
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, AppButtonLoading,
                         testing::Values(AppButtonVariant::primary, AppButtonVariant::secondary,
                                         AppButtonVariant::text, AppButtonVariant::icon));

TEST(AppButton, IconOnlyButtonsSayWhatTheyDo)
{
    AppButton button(
        {.icon = AppIcon::history, .variant = AppButtonVariant::icon, .accessibleName = "History"});
    EXPECT_EQ(button.accessibleName(), "History");
    EXPECT_EQ(button.toolTip(), "History");
    EXPECT_TRUE(button.text().isEmpty());
}

struct DialogFixture : testing::Test
{
    // Starts `show` and returns the dialog it opened.
    AppDialog *open(AppDialog::Options options)
    {
        window.show();
        answer.reset();
        finished = false;
        running = [](DialogFixture *self, AppDialog::Options options) -> QCoro::Task<> {
            self->answer = co_await AppDialog::show(self->window.widget.get(), std::move(options));
            self->finished = true;
        }(this, std::move(options));
        auto *dialog = window.widget->findChild<AppDialog *>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(test::waitUntil([dialog] { return dialog->isVisible(); }));
        return dialog;
    }

    Window window;
    QCoro::Task<> running;
    std::optional<bool> answer;
    bool finished = false;
};

TEST_F(DialogFixture, InfoDialogHasOnlyOk)
{
    AppDialog *dialog = open({.title = "Saved", .type = AppDialogType::info, .message = "Done."});
    EXPECT_EQ(test::findButton(dialog, "Cancel"), nullptr);
    QAbstractButton *ok = test::findButton(dialog, "OK");
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([this] { return finished; }));
    EXPECT_EQ(answer, true);
}

TEST_F(DialogFixture, DestructiveConfirmReadsConfirmInTheErrorColour)
{
    AppDialog *dialog = open({.title = "Delete Note", .type = AppDialogType::destructive});
    QAbstractButton *confirm = test::findButton(dialog, "Confirm");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->property("tone").toString(), "destructive");
    QTest::mouseClick(test::findButton(dialog, "Cancel"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([this] { return finished; }));
    EXPECT_EQ(answer, false);
}

TEST_F(DialogFixture, EscapeCancelsAndAVanishedParentAnswersNothing)
{
    AppDialog *dialog = open({.title = "Save Preset", .confirmLabel = "Save"});
    EXPECT_NE(test::findButton(dialog, "Save"), nullptr);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([this] { return finished; }));
    EXPECT_EQ(answer, false);

    open({.title = "Delete Snippet", .type = AppDialogType::destructive, .confirmLabel = "Delete"});
    window.widget.reset(); // the page closes under its dialog
    ASSERT_TRUE(test::waitUntil([this] { return finished; }));
    EXPECT_EQ(answer, std::nullopt);
}

TEST(AppSnackbar, ANewNoticeReplacesTheShownOneAtOnce)
{
    Window window;
    window.show();
    AppSnackbar::show(window.widget.get(), {.message = "First"});
    AppSnackbar::show(window.widget.get(), {.message = "Second", .type = AppSnackbarType::error});
    const auto bars = window.widget->findChildren<AppSnackbar *>();
    int shown = 0;
    for (const AppSnackbar *bar : bars)
        shown += bar->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    ASSERT_NE(AppSnackbar::current(window.widget.get()), nullptr);
    EXPECT_EQ(AppSnackbar::current(window.widget.get())->message(), "Second");
}

TEST(AppSnackbar, LeavesAfterThreeSecondsUnlessItCarriesAnAction)
{
    Window plain;
    Window withAction;
    plain.show();
    withAction.show();
    int actions = 0;
    AppSnackbar::show(plain.widget.get(), {.message = "Copied"});
    AppSnackbar::show(withAction.widget.get(),
                      {.message = "Note saved: a.md",
                       .type = AppSnackbarType::success,
                       .actionLabel = "Show",
                       .onAction = [&actions] { ++actions; }});

    test::spinFor(std::chrono::milliseconds(AppSnackbar::kShownMilliseconds) + 300ms);
    EXPECT_EQ(AppSnackbar::current(plain.widget.get()), nullptr);
    AppSnackbar *stays = AppSnackbar::current(withAction.widget.get());
    ASSERT_NE(stays, nullptr);

    QTest::mouseClick(test::findButton(stays, "Show"), Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(AppSnackbar::current(withAction.widget.get()), nullptr);
}

// A wheel turned over a page scrolls it, also where it passes over a drop-down (the drop-down leaves the
// turn to the page); the choice changes by the wheel only in a drop-down the user picked.
TEST(AppDropDown, TheWheelChangesTheChoiceOnlyOnceTheUserPickedTheDropDown)
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    // Where the user is typing when they scroll down the page.
    auto *field = new QLineEdit;
    layout->addWidget(field);
    auto *dropDown = new AppDropDown;
    dropDown->addItems({QStringLiteral("English"), QStringLiteral("French"), QStringLiteral("German")});
    layout->addWidget(dropDown);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    field->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return field->hasFocus(); }));

    // Whether the drop-down kept the turn (a turn it leaves goes on to the page).
    const auto turnWheelOver = [&](QWidget *widget) {
        const QPointF at = QRectF(widget->rect()).center();
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
        return wheel.isAccepted();
    };
    EXPECT_FALSE(turnWheelOver(dropDown));
    EXPECT_EQ(dropDown->currentIndex(), 0);
    EXPECT_FALSE(dropDown->hasFocus());

    dropDown->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return dropDown->hasFocus(); }));
    EXPECT_TRUE(turnWheelOver(dropDown));
    EXPECT_EQ(dropDown->currentIndex(), 1);
}

TEST(AppEmptyState, OffersItsButtonOnlyWithBothLabelAndAction)
{
    int pressed = 0;
    const AppEmptyState labelOnly(
        {.icon = AppIcon::note, .message = "Nothing yet", .actionLabel = "New Note"});
    EXPECT_EQ(labelOnly.findChild<QAbstractButton *>(), nullptr);

    AppEmptyState both(
        {.icon = AppIcon::note, .message = "Nothing yet", .actionLabel = "New Note", .action = [&] {
             ++pressed;
         }});
    both.show();
    QAbstractButton *button = test::findButton(&both, "New Note");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
}

struct BadgeCase
{
    AppStatus status;
    const char *label;
    QRgb colour;
    bool pulses;
};

void PrintTo(const BadgeCase &c, std::ostream *out)
{
    *out << c.label;
}

class StatusBadgeStates : public testing::TestWithParam<BadgeCase>
{
};

TEST_P(StatusBadgeStates, ShowLabelColourAndPulseOfTheStatus)
{
    Window window;
    auto *badge = window.add(new StatusBadge);
    window.show();
    badge->setStatus(GetParam().status);
    EXPECT_EQ(badge->text(), GetParam().label);
    EXPECT_EQ(StatusBadge::colour(GetParam().status), GetParam().colour);
    EXPECT_EQ(badge->dot().isPulsing(), GetParam().pulses);

    // Any change of status takes effect at once; a hidden badge never animates.
    badge->setStatus(AppStatus::idle);
    EXPECT_FALSE(badge->dot().isPulsing());
    EXPECT_DOUBLE_EQ(badge->dot().opacity(), 1.0);
    badge->hide();
    badge->setStatus(GetParam().status);
    EXPECT_FALSE(badge->dot().isPulsing());
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, StatusBadgeStates,
    testing::Values(BadgeCase{AppStatus::idle, "Idle", AppTheme::idle, false},
                    BadgeCase{AppStatus::recording, "Recording...", AppTheme::recording, true},
                    BadgeCase{AppStatus::processing, "Processing...", AppTheme::processing, true},
                    BadgeCase{AppStatus::done, "Done", AppTheme::success, false},
                    BadgeCase{AppStatus::error, "Error", AppTheme::error, false}));

TEST(PulsingDot, StaysBetweenItsOpacitiesWhilePulsing)
{
    Window window;
    auto *badge = window.add(new StatusBadge(true));
    window.show();
    badge->setStatus(AppStatus::recording);
    double lowest = 1.0;
    for (int i = 0; i < 20; ++i) {
        test::spinFor(50ms);
        lowest = std::min(lowest, badge->dot().opacity());
        EXPECT_GE(badge->dot().opacity(), PulsingDot::kLowestOpacity - 1e-9);
        EXPECT_LE(badge->dot().opacity(), 1.0 + 1e-9);
    }
    EXPECT_LT(lowest, 0.9); // it did move
}

TEST(AppToggle, ADisabledSwitchCannotBeTurned)
{
    Window window;
    auto *punctuation
        = window.add(new AppToggle("Punctuation & capitalization", "Add periods, commas, and caps"));
    auto *fillers = window.add(new AppToggle("Remove fillers", "Remove um, uh, like, you know"));
    window.show();
    punctuation->setValue(true);
    punctuation->setToggleEnabled(false);
    QSignalSpy changes(fillers, &AppToggle::changed);

    QTest::mouseClick(test::findButton(window.widget.get(), "Punctuation & capitalization"), Qt::LeftButton);
    QTest::mouseClick(test::findButton(window.widget.get(), "Remove fillers"), Qt::LeftButton);

    EXPECT_TRUE(punctuation->value());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().first().toBool(), true);
}

TEST(AppTextField, ReportsUserEditsAndSubmitsButNotItsOwnText)
{
    Window window;
    auto *term = window.add(new AppTextField({.hint = "Add a term, name, or acronym"}));
    window.show();
    QSignalSpy edits(term, &AppTextField::textChanged);
    QSignalSpy submits(term, &AppTextField::submitted);

    term->setText("set by the screen");
    EXPECT_EQ(edits.count(), 0);
    term->setText({});
    QTest::keyClicks(term->editor(), "Kubernetes");
    QTest::keyClick(term->editor(), Qt::Key_Return);
    EXPECT_EQ(edits.count(), 10);
    ASSERT_EQ(submits.count(), 1);
    EXPECT_EQ(submits.first().first().toString(), "Kubernetes");
}

TEST(AppTextField, MultiLinePasteOfAnEmptyClipboardIsHarmless)
{
    Window window;
    auto *instructions
        = window.add(new AppTextField({.hint = "e.g. Use UK English spelling", .maxLines = 3}));
    window.show();
    QApplication::clipboard()->clear();
    instructions->editor()->setFocus();
    QTest::keyClick(instructions->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(instructions->text().isEmpty());
    QApplication::clipboard()->setText("pasted words");
    QTest::keyClick(instructions->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(instructions->text(), "pasted words");
}

} // namespace
} // namespace orvane
