#pragma once

#include "../session_test_fixture.h"

#include "core/platform/file_revealer.h"
#include "core/platform/platform_components_provider.h"
#include "features/transcription/ui/transcription_screen.h"
#include "main/app_bindings.h"
#include "main/main_pages_opener.h"
#include "services/hotkey/hotkey_providers.h"
#include "support/event_loop.h"
#include "support/screenshot_path.h"
#include "support/widget_lookup.h"
#include "ui/controls/app_snackbar.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"

#include "../../../services/hotkey/fake_global_hotkey_component.h"

#include <QApplication>
#include <QTest>

namespace orvane::test {

// Shows a file, or fails to, as the test says, and remembers what it was asked to show.
class ScriptedFileRevealer final : public FileRevealer
{
public:
    QCoro::Task<bool> reveal(QString path) override
    {
        revealed << path;
        co_return succeeds;
    }

    bool succeeds = true;
    QStringList revealed;
};

// The main window as the app builds it (the page stack over the main screen, its pages) on a
// whole dictation session: real notifier, stores, clipboard and panel clients; scripted recognition,
// language model and microphone; fake hotkeys and file manager.
class MainScreenTest : public SessionTest
{
protected:
    struct Options
    {
        WaylandSession wayland{};
        // Overrides for the window's own providers (the update checker).
        std::vector<ProviderOverride> overrides{};
    };

    MainScreenTest()
        : MainScreenTest(Options{})
    {
    }

    explicit MainScreenTest(Options options)
        : SessionTest(Engines{}, withAppBindings(std::move(options.overrides)))
    {
        AppTheme::apply(*qApp, *logger);
        container->set(platformComponentsProvider,
                       PlatformComponents{.messenger = {},
                                          .globalHotkeys = &hotkeys,
                                          .fileRevealer = &revealer,
                                          .wayland = options.wayland});
        opener = std::make_unique<MainPagesOpener>(*container);
        stack = opener->createMainScreen();
        window = std::unique_ptr<QWidget>(stack);
        screen = qobject_cast<TranscriptionScreen *>(stack->top());
        window->resize(480, 720);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    ~MainScreenTest() override
    {
        window.reset();
        // Before the fake hotkeys and file manager go: the services still hold them until disposed.
        sleep.releaseAll();
        container->dispose();
    }

    QAbstractButton *button(const QString &textOrName) const { return findButton(window.get(), textOrName); }
    QLabel *label(const QString &text) const { return findLabel(window.get(), text); }
    void click(const QString &textOrName)
    {
        QAbstractButton *target = button(textOrName);
        ASSERT_NE(target, nullptr) << "no control reads " << textOrName.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
    }
    QString snackbarText() const
    {
        const AppSnackbar *bar = AppSnackbar::current(window.get());
        return bar ? bar->message() : QString();
    }

    // Keeps the window's picture as build/test/screenshots/main-<state>.png ("@2x" at a scale of 2).
    void screenshot(const QString &state)
    {
        spinFor(std::chrono::milliseconds(30));
        const QString file = screenshotPath(QStringLiteral("main-") + state);
        ASSERT_TRUE(window->grab().save(file)) << file.toStdString();
    }

    FakeGlobalHotkeyComponent hotkeys;
    ScriptedFileRevealer revealer;
    std::unique_ptr<MainPagesOpener> opener;
    std::unique_ptr<QWidget> window;
    PageStack *stack = nullptr;
    TranscriptionScreen *screen = nullptr;
};

} // namespace orvane::test
