// The runner's channel handlers, called the way the app calls them: through a real messenger pair.
#include "button_handler.h"
#include "dictation_overlay.h"
#include "fn_key_channel_handler.h"
#include "fn_key_monitor.h"
#include "paste_channel_handler.h"
#include "paste_simulator.h"

#include "core/channels/channel_names.h"
#include "fakes/runner/fake_clipboard_fetch_monitor.h"
#include "fakes/runner/fake_desktop_input.h"
#include "fakes/runner/fake_fn_key_source.h"
#include "fakes/runner/fake_window_system.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::FakeClipboardFetchMonitor;
using test::FakeDesktopInput;
using test::FakeWindowSystem;

// Connects real channel handlers to fake windows, clipboard, keyboard and fn key. Calls go out on
// the app's channels, cross the messenger pair and come back as replies, while notifications
// travel the other way and are collected in one list for both channels.
class ChannelHandlersTest : public ::testing::Test
{
protected:
    ChannelHandlersTest()
    {
        // The app's side of the paste channel records the runner's button notifications.
        appPaste.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<MethodResult> {
            notifications << call.method;
            co_return MethodResult::success();
        });
        // The fn key channel feeds the same list, so a test sees the notifications of both in the
        // order they arrive.
        appFnKey.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<MethodResult> {
            notifications << call.method;
            co_return MethodResult::success();
        });
    }

    // Calls `method` on the runner and returns its value; an error reply comes back as an exception.
    QVariant call(const MethodChannel &channel, const QString &method, const QVariant &arguments = {})
    {
        // Waits for the reply, so when this returns the runner has already dealt with the call.
        return test::awaitTask(channel.invokeMethod(method, arguments));
    }

    // Reads the text from the panel's own widget, so the tests see what is displayed and not what
    // was sent.
    QString transcript() const { return overlay.panel()->findChild<QTextEdit *>("textView")->toPlainText(); }

    // `first` is the app's end, `second` the runner's; handlers are built on the second and the
    // tests' channels on the first.
    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers
        = BinaryMessenger::createPair();
    // Shared by the clipboard and input fakes. It is declared before them because both hold on to
    // it, and an empty list means neither was used.
    QStringList effects;
    FakeWindowSystem windows;
    FakeClipboardFetchMonitor clipboard{effects};
    FakeDesktopInput input{effects, windows, clipboard};
    std::shared_ptr<test::RecordingLogger> log = std::make_shared<test::RecordingLogger>();
    PasteSimulator paste{windows, input, clipboard, log, 100};
    // Used by both the overlay and the paste handler, so a button click in the panel can reach the
    // channel. It has to exist before either.
    ButtonHandler buttons;
    DictationOverlay overlay{buttons};
    PasteChannelHandler pasteHandler{messengers.second, paste, overlay, buttons};
    test::FakeFnKeySource fnKeySource;
    // From here on each object is built over the one before it: source, monitor, then channel
    // handler. Changing the order of declaration would hand out objects that are not constructed
    // yet.
    FnKeyMonitor fnKeyMonitor{fnKeySource, log};
    FnKeyChannelHandler fnKeyHandler{messengers.second, fnKeyMonitor};
    MethodChannel appPaste{channel_names::kPaste, messengers.first};
    MethodChannel appFnKey{channel_names::kFnKey, messengers.first};
    QStringList notifications;
};

TEST_F(ChannelHandlersTest, MissingOrMistypedArgumentsAreRefusedWithTheMethodsOwnMessage)
{
    // A proper map that lacks the expected key, to tell that case apart from arguments that are
    // missing altogether.
    const QVariantMap noKey{{"other", "x"}};
    struct Case
    {
        QString channel;
        QString method;
        QVariant arguments;
        // The message names the method's own argument, so a reply from the wrong check would be
        // noticed.
        QString message;
    };
    const QString text = "Missing 'text' argument";
    const QString status = "Missing 'status' argument";
    const QString segments = "Missing 'segments' argument";
    const QString typing = "Missing or invalid arguments for restoreAndType";
    const QString pasting = "Missing or invalid arguments for restoreAndPaste";
    const QString value = "Missing 'value' argument";
    const QString paste = channel_names::kPaste;
    const QString fnKey = channel_names::kFnKey;
    // Types are strict: 0.0, false and "0" are all refused as `value`, although the integer 0 is
    // accepted in the next test. Lists are checked entry by entry, so a valid segment followed by
    // a malformed one, or "Eterm" followed by 5, refuses the whole call.
    const QList<Case> cases{
        {paste, "updateOverlayText", {}, text},
        {paste, "updateOverlayText", QVariantMap{{"text", 5}}, text},
        {paste, "updateOverlayText", noKey, text},
        {paste, "updateOverlayText", QVariantList{"text"}, text},
        {paste, "updateOverlayText", "just text", text},
        {paste, "updateOverlayStatus", {}, status},
        {paste, "updateOverlayStatus", QVariantMap{{"status", true}}, status},
        {paste, "updateOverlayStatus", noKey, status},
        {paste, "showOverlayDiff", {}, segments},
        {paste, "showOverlayDiff", noKey, segments},
        {paste, "showOverlayDiff", QVariantMap{{"segments", "a b"}}, segments},
        {paste, "showOverlayDiff", QVariantMap{{"segments", QVariantList{5}}}, segments},
        {paste, "showOverlayDiff",
         QVariantMap{{"segments", QVariantList{QVariantMap{{"text", "a"}, {"type", 5}}}}}, segments},
        {paste, "showOverlayDiff",
         QVariantMap{
             {"segments", QVariantList{QVariantMap{{"text", "a"}, {"type", "added"}}, QVariantList{}}}},
         segments},
        {paste, "restoreAndType", {}, typing},
        {paste, "restoreAndType", QVariantMap{{"text", 1.5}}, typing},
        {paste, "restoreAndType", noKey, typing},
        {paste, "restoreAndPaste", noKey, pasting},
        {paste, "restoreAndPaste", QVariantMap{{"terminalClasses", "Eterm"}}, pasting},
        {paste, "restoreAndPaste", QVariantMap{{"terminalClasses", QVariantList{"Eterm", 5}}}, pasting},
        {fnKey, "setFnKeySystemAction", {}, value},
        {fnKey, "setFnKeySystemAction", QVariantMap{{"value", "0"}}, value},
        {fnKey, "setFnKeySystemAction", QVariantMap{{"value", 0.0}}, value},
        {fnKey, "setFnKeySystemAction", QVariantMap{{"value", false}}, value},
        {fnKey, "setFnKeySystemAction", noKey, value},
    };

    call(appPaste, "showOverlay");
    // Puts known text in the panel, so a refused update that still got through would show at the
    // end.
    call(appPaste, "updateOverlayText", QVariantMap{{"text", "kept"}});
    for (const Case &c : cases) {
        SCOPED_TRACE((c.method + " " + detail::channelValueText(c.arguments)).toStdString());
        const MethodChannel &channel = c.channel == paste ? appPaste : appFnKey;
        try {
            call(channel, c.method, c.arguments);
            // Reached only when the call returned normally; without it a wrongly accepted call
            // would pass unnoticed.
            ADD_FAILURE() << "no error reply";
        } catch (const PlatformException &error) {
            EXPECT_EQ(error.code(), "INVALID_ARGS");
            EXPECT_EQ(error.message(), c.message);
            // The error carries a code and a message but no details.
            EXPECT_FALSE(error.details().isValid());
        }
    }
    // None of the refused calls reached the screen or the keyboard.
    EXPECT_EQ(transcript(), "kept");
    EXPECT_TRUE(effects.isEmpty());
}

TEST_F(ChannelHandlersTest, WellFormedCallsGetTheirResults)
{
    // An invalid QVariant is how an empty reply arrives; here it says that there was no active
    // window to name.
    EXPECT_FALSE(call(appPaste, "captureFrontmostApp").isValid()); // nothing else runs
    windows.active = WindowInfo{.id = 5, .className = "kate", .pid = 7};
    EXPECT_EQ(call(appPaste, "captureFrontmostApp"), QVariant("kate"));
    EXPECT_EQ(call(appPaste, "hasAccessibilityPermission"), QVariant(true));
    EXPECT_FALSE(call(appPaste, "requestAccessibilityPermission").isValid());
    EXPECT_EQ(call(appPaste, "simulatePaste"), QVariant(true));
    windows.active = WindowInfo{.id = 6, .className = "ShellBox", .pid = 8};
    // The window's class is "ShellBox" and the argument says "shellbox", so the match has to
    // ignore case.
    EXPECT_EQ(call(appPaste, "restoreAndPaste", QVariantMap{{"terminalClasses", QVariantList{"shellbox"}}}),
              QVariant(true));
    // The list also holds other effects, so it is filtered for key chords and only the latest one
    // is compared.
    EXPECT_EQ(effects.filter("chord").last(), "chord ctrl+shift+v") << "the user's terminal class counts";
    // Same window, but no terminal classes this time: the plain ctrl+v shows that the list from
    // the previous call was not kept.
    EXPECT_EQ(call(appPaste, "restoreAndPaste"), QVariant(true));
    EXPECT_EQ(effects.filter("chord").last(), "chord ctrl+v");

    EXPECT_FALSE(call(appPaste, "showOverlay").isValid());
    EXPECT_EQ(call(appPaste, "updateOverlayText", QVariantMap{{"text", "hello"}}), QVariant(true));
    EXPECT_EQ(call(appPaste, "updateOverlayStatus", QVariantMap{{"status", "● Raw Mode"}}), QVariant(true));
    // A segment without a type still decodes; it is only left out when drawn.
    const QVariantList segments{QVariantMap{{"text", "lost"}},
                                QVariantMap{{"text", "shown"}, {"type", "added"}}};
    EXPECT_FALSE(call(appPaste, "showOverlayDiff", QVariantMap{{"segments", segments}}).isValid());
    // "lost" had no type and is not drawn; "shown" is followed by the space that separates words,
    // hence the trailing blank.
    EXPECT_EQ(transcript(), "shown ");
    EXPECT_FALSE(call(appPaste, "dismissOverlay").isValid());

    // Reading gives a name while setting takes an integer, so the two values cannot be passed from
    // one to the other.
    EXPECT_EQ(call(appFnKey, "getFnKeySystemAction"), QVariant("doNothing"));
    EXPECT_EQ(call(appFnKey, "setFnKeySystemAction", QVariantMap{{"value", 0}}), QVariant(true));
}

TEST_F(ChannelHandlersTest, UnknownMethodsAreNotImplemented)
{
    // Pointers are stored because the pair should refer to the fixture's channels and not to
    // copies.
    const QList<std::pair<const MethodChannel *, QString>> cases{
        {&appPaste, "pasteEverything"},
        {&appPaste, "fnKeyPressed"}, // a method of the other channel
        {&appFnKey, "fnKeyHeld"},
    };
    for (const auto &[channel, method] : cases) {
        SCOPED_TRACE(method.toStdString());
        // An unknown method ends in a different exception from bad arguments, which come back as
        // PlatformException.
        EXPECT_THROW(call(*channel, method), MissingPluginException);
    }
}

TEST_F(ChannelHandlersTest, TheOverlayButtonsNotifyTheAppAndCopyPutsThePanelTextOnTheClipboard)
{
    // Known content to start from, so that both an unwanted and a missing copy can be seen.
    QGuiApplication::clipboard()->setText("before");
    call(appPaste, "showOverlay");
    auto *stop = overlay.panel()->findChild<QPushButton *>("stopButton");
    auto *copy = overlay.panel()->findChild<QPushButton *>("copyButton");

    // Nothing transcribed yet: Copy leaves the clipboard alone but still tells the app.
    copy->click();
    // The notification crosses the messenger and arrives later than click() returns, so it has to
    // be waited for.
    ASSERT_TRUE(test::waitUntil([&] { return notifications.size() == 1; }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    call(appPaste, "updateOverlayText", QVariantMap{{"text", "dictated words"}});
    copy->click();
    stop->click();
    ASSERT_TRUE(test::waitUntil([&] { return notifications.size() == 3; }));
    // Two copies and one stop, in the order of the clicks; the first copy is the one made while
    // the panel was empty.
    EXPECT_EQ(notifications, (QStringList{"onOverlayCopy", "onOverlayCopy", "onOverlayStop"}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "dictated words");
    // The app's replies come back a turn later; the runner's calls end when they arrive.
    test::spinFor(std::chrono::milliseconds(50));
}

TEST_F(ChannelHandlersTest, MonitoringSendsTheFnEdgesToTheAppUntilStopped)
{
    EXPECT_FALSE(call(appFnKey, "startMonitoring").isValid());
    EXPECT_FALSE(call(appFnKey, "startMonitoring").isValid()); // again: still one grab
    // The second call starts the source again but stops the earlier grab too: two starts less one
    // stop leave one grab.
    EXPECT_EQ(fnKeySource.starts, 2);
    EXPECT_EQ(fnKeySource.stops, 1);

    fnKeySource.press();
    // A second press with no release in between, like a key that repeats; it must not send another
    // notification.
    fnKeySource.press();
    fnKeySource.release();
    ASSERT_TRUE(test::waitUntil([&] { return notifications.size() == 2; }));
    // Three source events give two notifications, one for each change of the key's state.
    EXPECT_EQ(notifications, (QStringList{"fnKeyPressed", "fnKeyReleased"}));

    EXPECT_FALSE(call(appFnKey, "stopMonitoring").isValid());
    // Stopping has to give the key back, not just silence the notifications.
    EXPECT_FALSE(fnKeySource.isGrabbed());
    test::spinFor(std::chrono::milliseconds(50)); // the app's replies come back a turn later
}

} // namespace
} // namespace orvane
