#pragma once

#include "core/channels/binary_messenger.h"
#include "core/channels/platform_exception.h"
#include "core/channels/standard_method_codec.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane {

// How a method-call handler answers: a value, an error, or "this side does not implement the method".
class MethodResult
{
public:
    static MethodResult success(QVariant value = {});
    static MethodResult error(QString code, std::optional<QString> message = std::nullopt,
                              QVariant details = {});
    static MethodResult notImplemented();

    // The reply bytes; empty for "not implemented". Throws ChannelCodecError for a value with no encoding.
    QByteArray toReply() const;

private:
    struct Success
    {
        QVariant value;
    };
    struct Error
    {
        QString code;
        std::optional<QString> message;
        QVariant details;
    };
    struct NotImplemented
    {
    };
    using Outcome = std::variant<Success, Error, NotImplemented>;

    explicit MethodResult(Outcome outcome);

    Outcome outcome_;
};

// A named channel of method calls over a BinaryMessenger, one argument value and one reply per call.
// Either end may install a handler and either end may call the other. Main thread only, like the
// messenger.
class MethodChannel
{
public:
    using Handler = std::function<QCoro::Task<MethodResult>(MethodCall call)>;

    MethodChannel(QString name, std::shared_ptr<BinaryMessenger> messenger);

    const QString &name() const { return name_; }

    // Calls `method` on the other end and yields its success value. Throws PlatformException for an
    // error reply (code "INVALID_REPLY" when the reply bytes do not decode), MissingPluginException
    // when nobody there implements the method, and ChannelCodecError when `arguments` has no encoding.
    // The channel may be destroyed while the call is in flight.
    [[nodiscard]] QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = {}) const;

    // Installs the handler for calls arriving on this channel; an empty handler removes it. The handler
    // may co_await before answering. A PlatformException it throws becomes that error reply; any other
    // exception becomes error code "error" with the exception's text. Calls whose bytes do not decode
    // are answered with error code "INVALID_CALL" without reaching the handler.
    //
    // The handler serves only while this channel exists: once the channel is destroyed, new calls are
    // answered "not implemented". Calls already running finish and reply normally; the handler object
    // is kept alive until they do.
    void setMethodCallHandler(Handler handler);

private:
    QString name_;
    std::shared_ptr<BinaryMessenger> messenger_;
    std::shared_ptr<const Handler> handler_;
};

} // namespace orvane
