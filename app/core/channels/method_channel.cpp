#include "core/channels/method_channel.h"

#include "core/errors/app_error.h"

namespace orvane {

namespace {

// Error codes this layer answers with on its own.
const QString kInvalidCallCode = QStringLiteral("INVALID_CALL");
const QString kInvalidReplyCode = QStringLiteral("INVALID_REPLY");
const QString kHandlerFailedCode = QStringLiteral("error");

using SharedHandler = std::shared_ptr<const MethodChannel::Handler>;

QString textOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

QVariant decodeReply(const QByteArray &reply, const QString &method, const QString &channel)
{
    if (reply.isEmpty())
        throw MissingPluginException(method, channel);
    try {
        return StandardMethodCodec::decodeEnvelope(reply);
    } catch (const ChannelCodecError &error) {
        throw PlatformException(kInvalidReplyCode, textOf(error));
    }
}

// Runs the handler and turns whatever it ends with, value or exception, into a result. Nothing a
// handler throws may escape: this runs from the event loop, with nobody above to catch it.
QCoro::Task<MethodResult> runHandler(SharedHandler handler, MethodCall call)
{
    try {
        co_return co_await (*handler)(std::move(call));
    } catch (const PlatformException &error) {
        co_return MethodResult::error(error.code(), error.message(), error.details());
    } catch (const std::exception &error) {
        co_return MethodResult::error(kHandlerFailedCode, textOf(error));
    } catch (...) {
        co_return MethodResult::error(kHandlerFailedCode, describeException(std::current_exception()));
    }
}

// A result whose value has no encoding still gets an answer: the encoding failure, as an error reply.
QByteArray encodeReply(const MethodResult &result)
{
    try {
        return result.toReply();
    } catch (const ChannelCodecError &error) {
        return StandardMethodCodec::encodeErrorEnvelope(kHandlerFailedCode, textOf(error), {});
    }
}

// Answers one incoming call. It owns everything it uses (the handler, the bytes, the reply), so the
// channel may be destroyed while the handler is still working.
QCoro::Task<> answerCall(SharedHandler handler, QByteArray message, BinaryReply reply)
{
    MethodCall call;
    try {
        call = StandardMethodCodec::decodeMethodCall(message);
    } catch (const ChannelCodecError &error) {
        reply.send(StandardMethodCodec::encodeErrorEnvelope(kInvalidCallCode, textOf(error), {}));
        co_return;
    }
    const MethodResult result = co_await runHandler(std::move(handler), std::move(call));
    reply.send(encodeReply(result));
}

} // namespace

MethodResult::MethodResult(Outcome outcome)
    : outcome_(std::move(outcome))
{
}

MethodResult MethodResult::success(QVariant value)
{
    return MethodResult(Success{std::move(value)});
}

MethodResult MethodResult::error(QString code, std::optional<QString> message, QVariant details)
{
    return MethodResult(Error{std::move(code), std::move(message), std::move(details)});
}

MethodResult MethodResult::notImplemented()
{
    return MethodResult(NotImplemented{});
}

QByteArray MethodResult::toReply() const
{
    if (const auto *success = std::get_if<Success>(&outcome_))
        return StandardMethodCodec::encodeSuccessEnvelope(success->value);
    if (const auto *error = std::get_if<Error>(&outcome_))
        return StandardMethodCodec::encodeErrorEnvelope(error->code, error->message, error->details);
    return {}; // the caller reads an empty reply as "not implemented"
}

MethodChannel::MethodChannel(QString name, std::shared_ptr<BinaryMessenger> messenger)
    : name_(std::move(name))
    , messenger_(std::move(messenger))
{
}

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const
{
    // Everything needed after the reply arrives is copied first: the channel may be gone by then.
    const QString channel = name_;
    // Encoded outside the co_await expression: g++ 12 destroys a braced temporary inside one twice.
    const QByteArray call = StandardMethodCodec::encodeMethodCall({method, std::move(arguments)});
    const QByteArray reply = co_await messenger_->send(channel, call);
    co_return decodeReply(reply, method, channel);
}

void MethodChannel::setMethodCallHandler(Handler handler)
{
    if (!handler) {
        handler_.reset();
        messenger_->setMessageHandler(name_, {});
        return;
    }
    handler_ = std::make_shared<const Handler>(std::move(handler));
    // Only a weak link to the handler: once this channel is gone, its calls are answered empty.
    messenger_->setMessageHandler(
        name_, [weakHandler = std::weak_ptr(handler_)](QByteArray message, BinaryReply reply) {
            if (SharedHandler handler = weakHandler.lock()) {
                // Runs on its own; it answers `reply` whatever happens, and QCoro keeps it alive until then.
                [[maybe_unused]] auto answering
                    = answerCall(std::move(handler), std::move(message), std::move(reply));
            }
        });
}

} // namespace orvane
