/*
 * Puts dictated text on the clipboard and then has the runner paste it into the application that
 * was in front, with every request travelling over the paste channel. Replies are checked for
 * their exact type, so an unexpected one reads as a refusal or as no name. An error answered by
 * the runner is absorbed in each request; other exceptions are caught by copyAndPaste alone and
 * pass through the rest.
 */
#include "services/clipboard/clipboard_service.h"

#include "core/channels/channel_names.h"
#include "core/errors/app_error.h"
#include "core/logging/console_output.h"
#include "services/clipboard/qt_text_clipboard.h"

#include <QVariantList>
#include <QVariantMap>

namespace orvane {

// An empty `console` is replaced here because log() calls it unconditionally, and calling an empty
// std::function throws.
ClipboardService::ClipboardService(std::shared_ptr<BinaryMessenger> messenger, ConsoleLine console,
                                   TerminalClasses terminalClasses, TextClipboard *clipboard)
    : channel_(channel_names::kPaste, std::move(messenger))
    , console_(console ? std::move(console) : ConsoleLine(writeDebugConsoleLine))
    , terminalClasses_(std::move(terminalClasses))
    , clipboard_(QtTextClipboard::orDefault(clipboard))
{
}

// With no classes the result is an invalid QVariant, so the call carries no arguments rather than
// an empty list. Classes "foot" and "kitty" give {"terminalClasses": ["foot", "kitty"]}.
QVariant ClipboardService::pasteArguments() const
{
    const QStringList classes = terminalClasses_ ? terminalClasses_() : QStringList();
    if (classes.isEmpty())
        return {};
    QVariantList list;
    for (const QString &windowClass : classes)
        list << windowClass;
    return QVariantMap{{QStringLiteral("terminalClasses"), list}};
}

QCoro::Task<> ClipboardService::copyToClipboard(QString text)
{
    clipboard_.setText(text);
    // Nothing is awaited here; this statement is what makes the function a coroutine.
    co_return;
}

QCoro::Task<bool> ClipboardService::copyAndPaste(QString text)
{
    // The text has to be on the clipboard before the runner sends the keystroke, or the previous
    // content would be pasted.
    co_await copyToClipboard(text);
    log(QStringLiteral("Calling restoreAndPaste via platform channel..."));
    try {
        const QVariant arguments = pasteArguments();
        const QVariant reply = co_await channel_.invokeMethod(QStringLiteral("restoreAndPaste"), arguments);
        // The type is tested first because QVariant::toBool also turns a text such as "ok" into
        // true.
        const bool pasted = reply.typeId() == QMetaType::Bool && reply.toBool();
        log(QStringLiteral("restoreAndPaste returned: ") + detail::channelValueText(reply));
        co_return pasted;
    } catch (const PlatformException &error) {
        log(QStringLiteral("PlatformException during paste: ")
            + error.message().value_or(QStringLiteral("null")));
    } catch (...) {
        // The terminal classes are read inside the try block too, so an exception from that
        // callback also ends as false.
        log(QStringLiteral("Unexpected error during paste: ") + describeException(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<std::optional<QString>> ClipboardService::captureFrontmostApp()
{
    try {
        const QVariant reply = co_await channel_.invokeMethod(QStringLiteral("captureFrontmostApp"));
        if (reply.typeId() == QMetaType::QString)
            co_return reply.toString();
    } catch (const PlatformException &) {
        // The runner could not say; dictation goes on without an application name.
    }
    co_return std::nullopt;
}

QCoro::Task<bool> ClipboardService::hasAccessibilityPermission()
{
    try {
        const QVariant reply = co_await channel_.invokeMethod(QStringLiteral("hasAccessibilityPermission"));
        co_return reply.typeId() == QMetaType::Bool &&reply.toBool();
    } catch (const PlatformException &) {
        co_return false;
    }
}

QCoro::Task<> ClipboardService::requestAccessibilityPermission()
{
    try {
        co_await channel_.invokeMethod(QStringLiteral("requestAccessibilityPermission"));
    } catch (const PlatformException &) {
        // Asking is a courtesy; the next permission check tells the truth.
    }
}

void ClipboardService::log(const QString &message) const
{
    console_(QStringLiteral("[ClipboardService] ") + message);
}

} // namespace orvane
