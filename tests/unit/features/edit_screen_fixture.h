#pragma once

#include "support/event_loop.h"
#include "support/screenshot_path.h"
#include "support/widget_lookup.h"
#include "ui/controls/app_dialog.h"
#include "ui/controls/app_snackbar.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"
#include "unit/features/store_test_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace orvane::test {

// A library page pushed over a root page in a window of its own, as the main window shows it, on the
// real stores of a preference file in a temporary folder.
class EditScreenFixture : public StoreTestFixture
{
protected:
    ~EditScreenFixture() override
    {
        stack.reset();
        spinFor(std::chrono::milliseconds(10));
        if (container)
            container->dispose();
    }

    // Makes the page from the container (built at the first call) and shows it.
    template<typename Page>
    Page &open()
    {
        // The look is the application's, so the pictures show what a user sees.
        static const bool themed = (AppTheme::apply(*qApp, *logger_), true);
        Q_UNUSED(themed);
        if (!container)
            container = std::make_unique<ProviderContainer>(overrides());
        stack = std::make_unique<PageStack>(new QWidget);
        auto *page = new Page(*container);
        stack->push(page);
        stack->resize(480, 640);
        stack->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(stack.get()));
        return *page;
    }

    QWidget &page() const { return *stack->top(); }

    QAbstractButton *button(const QString &textOrName) const { return findButton(&page(), textOrName); }
    QLabel *label(const QString &text) const { return findLabel(&page(), text); }
    QLineEdit *lineField(const QString &name) const { return findShown<QLineEdit>(&page(), name); }
    QString snackbarText() const
    {
        const AppSnackbar *bar = AppSnackbar::current(stack.get());
        return bar ? bar->message() : QString();
    }

    static void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isEnabled());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        spinFor(std::chrono::milliseconds(10));
    }

    // The dialog open over the page, once it shows; nullptr when none does.
    AppDialog *shownDialog() const
    {
        AppDialog *found = nullptr;
        waitUntil(
            [&] {
                for (AppDialog *dialog : page().findChildren<AppDialog *>()) {
                    if (dialog->isVisible())
                        found = dialog;
                }
                return found != nullptr;
            },
            std::chrono::milliseconds(500));
        return found;
    }

    // Keeps `widget`'s picture as build/test/screenshots/<name>.png.
    static void screenshot(QWidget &widget, const QString &name)
    {
        spinFor(std::chrono::milliseconds(30));
        EXPECT_TRUE(widget.grab().save(screenshotPath(name))) << name.toStdString();
    }

    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<PageStack> stack;
};

} // namespace orvane::test
