#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace orvane {

// Bytes that are not a well-formed message, or a value that has no encoding. The text says what is
// wrong and, when decoding, at which byte offset.
class ChannelCodecError : public std::runtime_error
{
public:
    explicit ChannelCodecError(const QString &what)
        : std::runtime_error(what.toStdString())
    {
    }
};

// One call crossing a method channel: a method name and its single argument value.
struct MethodCall
{
    QString method;
    QVariant arguments;
};

// The value encoding shared by the app and the runner. Values are QVariants of these kinds: null (an
// invalid QVariant), bool, integer (int, uint, qlonglong, qulonglong that fit in 64 signed bits; always
// decoded as qlonglong), double, QString, QVariantList and QVariantMap. Containers nest at most
// kMaxNesting deep, both ways, so decoding hostile bytes recurses a bounded number of times.
//
// Each value is a type byte and a payload, little endian:
//   0 null, 1 true, 2 false, 3 int32, 4 int64,
//   6 float64 (first zero-padded to a multiple of 8 bytes from the start of the message),
//   7 UTF-8 string (size, bytes), 12 list (size, values), 13 map (size, key/value pairs; keys are strings).
// A size is one byte below 254, or 254 and a uint16, or 255 and a uint32.
class StandardMessageCodec
{
public:
    static constexpr int kMaxNesting = 64;

    // Throws ChannelCodecError for a value of any other kind, or nested too deep.
    static QByteArray encodeMessage(const QVariant &value);
    // Throws ChannelCodecError unless `bytes` is exactly one well-formed value.
    static QVariant decodeMessage(const QByteArray &bytes);
};

// Calls and replies built on StandardMessageCodec's values.
//   call:    method name (string), arguments
//   reply:   0, value                          (success)
//            1, code (string), message (string or null), details   (error)
// An empty reply means "not implemented"; MethodChannel deals with it before decoding.
class StandardMethodCodec
{
public:
    static QByteArray encodeMethodCall(const MethodCall &call);
    static MethodCall decodeMethodCall(const QByteArray &bytes);

    static QByteArray encodeSuccessEnvelope(const QVariant &result);
    static QByteArray encodeErrorEnvelope(const QString &code, const std::optional<QString> &message,
                                          const QVariant &details);
    // Returns a success envelope's value; throws PlatformException for an error envelope and
    // ChannelCodecError for anything malformed.
    static QVariant decodeEnvelope(const QByteArray &bytes);
};

} // namespace orvane
