/*
 * Sends the panel's operations as method calls on the paste channel and turns the two button calls
 * coming back into signals. The panel operations all go through one private call, which waits for
 * the reply and drops a PlatformException, while other exceptions travel to the awaiting caller.
 * Button calls become signals only once installHandler has run.
 */
#include "services/overlay/dictation_overlay_service.h"

#include "core/channels/channel_names.h"

namespace orvane {

namespace {

// Each segment becomes a map whose "type" is the word that name() gives for it. Order is kept, and
// no segments give an empty list.
QVariantList encodeSegments(const QList<DiffSegment> &segments)
{
    QVariantList sent;
    sent.reserve(segments.size());
    for (const DiffSegment &segment : segments)
        sent.append(QVariantMap{{QStringLiteral("text"), segment.text},
                                {QStringLiteral("type"), name(segment.type)}});
    return sent;
}

} // namespace

DictationOverlayService::DictationOverlayService(std::shared_ptr<BinaryMessenger> messenger)
    : channel_(channel_names::kPaste, std::move(messenger))
{
}

void DictationOverlayService::installHandler()
{
    // Nothing is awaited before the emit, so directly connected slots have run by the time the
    // reply is returned.
    channel_.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<MethodResult> {
        // The runner neither waits for nor reads the reply; unknown methods are ignored.
        if (call.method == QLatin1String("onOverlayStop"))
            emit stopRequested();
        else if (call.method == QLatin1String("onOverlayCopy"))
            emit copyRequested();
        co_return MethodResult::success();
    });
}

QCoro::Task<> DictationOverlayService::show()
{
    co_await call(QStringLiteral("showOverlay"));
}

QCoro::Task<> DictationOverlayService::updateText(QString text)
{
    QVariantMap arguments;
    arguments.insert(QStringLiteral("text"), text);
    co_await call(QStringLiteral("updateOverlayText"), arguments);
}

QCoro::Task<> DictationOverlayService::updateStatus(QString status)
{
    QVariantMap arguments;
    arguments.insert(QStringLiteral("status"), status);
    co_await call(QStringLiteral("updateOverlayStatus"), arguments);
}

QCoro::Task<> DictationOverlayService::showDiff(QList<DiffSegment> segments)
{
    // Built outside the co_await: g++ 12 mishandles initializer lists inside coroutine expressions.
    QVariantMap arguments;
    arguments.insert(QStringLiteral("segments"), encodeSegments(segments));
    co_await call(QStringLiteral("showOverlayDiff"), arguments);
}

QCoro::Task<> DictationOverlayService::dismiss()
{
    co_await call(QStringLiteral("dismissOverlay"));
}

QCoro::Task<> DictationOverlayService::call(QString method, QVariant arguments)
{
    // The catch sits here once, so the operations above need no error handling of their own.
    try {
        co_await channel_.invokeMethod(std::move(method), std::move(arguments));
    } catch (const PlatformException &) {
        // The runner refused the arguments; the panel simply shows what it had.
    }
}

} // namespace orvane
