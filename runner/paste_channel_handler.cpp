/*
 * Answers the app's calls on the paste channel by passing them to the paste simulator or the
 * overlay, and sends the overlay's button presses back over the same channel. Calls enter through
 * handle, which picks the action by method name; those with arguments go to a helper that checks
 * them before it touches the simulator or the overlay. Pasting and typing are awaited, so their
 * replies come only once the simulator has finished. The simulator, overlay and buttons are held
 * by reference and must outlive this object.
 */
#include "paste_channel_handler.h"

#include "app_notification.h"
#include "button_handler.h"
#include "channel_arguments.h"
#include "dictation_overlay.h"
#include "paste_simulator.h"

#include "core/channels/channel_names.h"

namespace orvane {

namespace {

const QString kInvalidArgs = QStringLiteral("INVALID_ARGS");

} // namespace

PasteChannelHandler::PasteChannelHandler(std::shared_ptr<BinaryMessenger> messenger, PasteSimulator &paste,
                                         DictationOverlay &overlay, ButtonHandler &buttons)
    : channel_(channel_names::kPaste, std::move(messenger))
    , paste_(paste)
    , overlay_(overlay)
    , buttons_(buttons)
{
    // The call is moved into handle's by-value parameter, so the coroutine owns it while it is
    // suspended.
    channel_.setMethodCallHandler([this](MethodCall call) { return handle(std::move(call)); });
    // This class is not a QObject, so the buttons object serves as the context of both
    // connections, and Qt drops them by itself only when the buttons go.
    buttonConnections_ = {
        QObject::connect(&buttons_, &ButtonHandler::stopRequested, &buttons_,
                         [this] { notifyApp(channel_, QStringLiteral("onOverlayStop")); }),
        QObject::connect(&buttons_, &ButtonHandler::copyRequested, &buttons_,
                         [this] { notifyApp(channel_, QStringLiteral("onOverlayCopy")); }),
    };
}

PasteChannelHandler::~PasteChannelHandler()
{
    // The lambdas capture this; a press after destruction would otherwise run on a dead handler.
    for (const QMetaObject::Connection &connection : buttonConnections_)
        QObject::disconnect(connection);
}

QCoro::Task<MethodResult> PasteChannelHandler::handle(MethodCall call)
{
    const QString &method = call.method;
    if (method == QLatin1String("captureFrontmostApp")) {
        const auto app = paste_.captureFrontmostApp();
        // No application and one without a display name give the same reply, a null value.
        co_return MethodResult::success(app && !app->displayName().isEmpty() ? QVariant(app->displayName())
                                                                             : QVariant());
    }
    if (method == QLatin1String("restoreAndPaste"))
        co_return co_await restoreAndPaste(std::move(call.arguments));
    if (method == QLatin1String("restoreAndType"))
        co_return co_await restoreAndType(std::move(call.arguments));
    // Pastes into whatever is in front, without restoring the captured application and with no
    // user terminal classes. A paste that fails is still a successful call, with false as its
    // value.
    if (method == QLatin1String("simulatePaste"))
        co_return MethodResult::success(co_await paste_.simulatePaste());
    if (method == QLatin1String("hasAccessibilityPermission"))
        co_return MethodResult::success(paste_.hasAccessibilityPermission());
    if (method == QLatin1String("requestAccessibilityPermission")) {
        // X11 has no grant dialog to bring up; asking the question is all there is, and its answer is
        // not part of the reply.
        paste_.hasAccessibilityPermission();
        co_return MethodResult::success();
    }
    if (method == QLatin1String("showOverlay"))
        co_return showOverlay();
    if (method == QLatin1String("updateOverlayText"))
        co_return updateOverlayText(call.arguments);
    if (method == QLatin1String("updateOverlayStatus"))
        co_return updateOverlayStatus(call.arguments);
    if (method == QLatin1String("showOverlayDiff"))
        co_return showOverlayDiff(call.arguments);
    if (method == QLatin1String("dismissOverlay")) {
        overlay_.dismiss();
        co_return MethodResult::success();
    }
    co_return MethodResult::notImplemented();
}

QCoro::Task<MethodResult> PasteChannelHandler::restoreAndPaste(QVariant arguments)
{
    // Three cases share this optional: no arguments keep the empty list, valid ones replace it,
    // and a failed lookup leaves it without a value, which is the error below.
    std::optional<QStringList> terminalClasses = QStringList();
    if (!arguments.isNull())
        terminalClasses = channel_arguments::listOfTexts(arguments, QStringLiteral("terminalClasses"));
    if (!terminalClasses)
        co_return MethodResult::error(kInvalidArgs,
                                      QStringLiteral("Missing or invalid arguments for restoreAndPaste"));
    co_return MethodResult::success(co_await paste_.restoreAndPaste(std::move(*terminalClasses)));
}

QCoro::Task<MethodResult> PasteChannelHandler::restoreAndType(QVariant arguments)
{
    const auto text = channel_arguments::text(arguments, QStringLiteral("text"));
    if (!text)
        co_return MethodResult::error(kInvalidArgs,
                                      QStringLiteral("Missing or invalid arguments for restoreAndType"));
    // False means that at least one character could not be typed; the others were still sent.
    co_return MethodResult::success(co_await paste_.restoreAndType(*text));
}

MethodResult PasteChannelHandler::showOverlay()
{
    overlay_.show();
    return MethodResult::success();
}

MethodResult PasteChannelHandler::updateOverlayText(const QVariant &arguments)
{
    const auto text = channel_arguments::text(arguments, QStringLiteral("text"));
    if (!text)
        return MethodResult::error(kInvalidArgs, QStringLiteral("Missing 'text' argument"));
    overlay_.updateText(*text);
    // The text and status updates reply with true, whereas showing, dismissing and the diff reply
    // without a value.
    return MethodResult::success(true);
}

MethodResult PasteChannelHandler::updateOverlayStatus(const QVariant &arguments)
{
    const auto status = channel_arguments::text(arguments, QStringLiteral("status"));
    if (!status)
        return MethodResult::error(kInvalidArgs, QStringLiteral("Missing 'status' argument"));
    overlay_.updateStatus(*status);
    return MethodResult::success(true);
}

MethodResult PasteChannelHandler::showOverlayDiff(const QVariant &arguments)
{
    const auto segments = channel_arguments::listOfTextMaps(arguments, QStringLiteral("segments"));
    if (!segments)
        return MethodResult::error(kInvalidArgs, QStringLiteral("Missing 'segments' argument"));
    overlay_.showDiff(*segments);
    return MethodResult::success();
}

} // namespace orvane
