#pragma once

#include "../../transcription/ui/main_screen_fixture.h"

#include "support/screenshot_path.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_dialog.h"
#include "ui/l10n/app_localizations.h"

namespace orvane::test {

// The main window as the app builds it, with the library pages opened from its header the way a person
// opens them, and the answers to the pages' confirmation dialogs.
class LibraryPageTest : public MainScreenTest
{
protected:
    // Opens the page behind the header button `name` and gives it.
    QWidget *openPage(AppText name)
    {
        click(appText(name));
        spinFor(std::chrono::milliseconds(10));
        return stack->top();
    }
    void clickWidget(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        spinFor(std::chrono::milliseconds(10));
    }
    // Answers the dialog open over the window: confirms it, or cancels it.
    void answerDialog(bool confirm)
    {
        AppDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = window->findChild<AppDialog *>()) != nullptr; }));
        if (confirm)
            clickWidget(dialog->confirmButton());
        else
            clickWidget(findButton(dialog, appText(AppText::cancel)));
        ASSERT_TRUE(waitUntil([&] { return window->findChild<AppDialog *>() == nullptr; }));
    }
    // Keeps the window's picture as build/test/screenshots/<name>.png.
    void keepPicture(const QString &name)
    {
        spinFor(std::chrono::milliseconds(30));
        const QString file = screenshotPath(name);
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
};

} // namespace orvane::test
