/*
 * Turns QVariant values into bytes and back, and frames method calls and their replies with them.
 * ValueWriter appends a type byte and any payload for each value to one buffer; ValueReader walks
 * the bytes with a position that only moves forward. The public functions make a fresh writer or
 * reader per message, because float64 padding is counted from the first byte and both sides must
 * start counting at the same place. What cannot be encoded or decoded ends in a ChannelCodecError,
 * so no partial result gets out.
 */
#include "core/channels/standard_method_codec.h"

#include "core/channels/platform_exception.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QtEndian>

#include <bit>
#include <cstdint>
#include <limits>

namespace orvane {

namespace {

// Type bytes of the value encoding. The gaps (5, 8-11, 14 and up) are kinds this app never sends, so
// reading one is an error.
enum ValueType : quint8 {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kFloat64 = 6,
    kString = 7,
    kList = 12,
    kMap = 13,
};

// First byte of a size: below this it is the size itself; this one means a uint16 follows...
constexpr quint8 kSizeUint16 = 254;
// ...and this one a uint32.
constexpr quint8 kSizeUint32 = 255;

// A reply opens with one of these two bytes. A method call has no such byte and opens directly
// with its name.
constexpr quint8 kSuccessEnvelope = 0;
constexpr quint8 kErrorEnvelope = 1;

// float64 payloads start at a multiple of this, counted from the first byte of the message.
constexpr qsizetype kFloat64Alignment = 8;

// The offset counts from 0 at the first byte of the message. Being noreturn, it may end a function
// that still owes a value, as in readValue.
[[noreturn]] void fail(const QString &problem, qsizetype offset)
{
    throw ChannelCodecError(problem + QStringLiteral(" at offset %1").arg(offset));
}

// Builds one message in bytes_. An encoding error can leave a half-written buffer, so a writer
// that threw must be dropped along with its contents.
class ValueWriter
{
public:
    void writeByte(quint8 byte) { bytes_.append(static_cast<char>(byte)); }

    // Containers write their size and then call this again for their items, one level deeper.
    void writeValue(const QVariant &value, int depth = 0)
    {
        switch (value.typeId()) {
        case QMetaType::UnknownType: writeByte(kNull); return;
        case QMetaType::Bool: writeByte(value.toBool() ? kTrue : kFalse); return;
        // These signed types share one path, since the width on the wire follows the number and
        // not the C++ type.
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong: writeInteger(value.toLongLong()); return;
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong: writeUnsigned(value.toULongLong()); return;
        // In a success reply holding 1.5, the envelope and type bytes fill offsets 0 and 1, six
        // zeros follow and the payload starts at 8, 16 bytes in all. The padding has to come after
        // the type byte, where the reader expects it.
        case QMetaType::Double:
            writeByte(kFloat64);
            writeAlignment();
            writeLittleEndian(std::bit_cast<quint64>(value.toDouble()));
            return;
        case QMetaType::QString:
            writeByte(kString);
            writeString(value.toString());
            return;
        case QMetaType::QVariantList: {
            checkDepth(depth);
            const QVariantList list = value.toList();
            writeByte(kList);
            writeSize(list.size());
            for (const QVariant &item : list)
                writeValue(item, depth + 1);
            return;
        }
        case QMetaType::QVariantMap: {
            checkDepth(depth);
            const QVariantMap map = value.toMap();
            writeByte(kMap);
            writeSize(map.size());
            // Entries go out sorted by key, whatever order they were inserted in. The key's type
            // byte is required by the reader even though keys are always strings.
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                writeByte(kString);
                writeString(it.key());
                writeValue(it.value(), depth + 1);
            }
            return;
        }
        // Near relatives such as QStringList or float land here too, so a caller has to convert
        // them to QVariantList or double first.
        default:
            throw ChannelCodecError(QStringLiteral("cannot encode a value of type %1")
                                        .arg(QString::fromLatin1(value.metaType().name())));
        }
    }

    // Moves the buffer out, so this has to be the last call on a writer.
    QByteArray take() { return std::move(bytes_); }

private:
    static void checkDepth(int depth)
    {
        // Depth counts the containers around this one: the outermost has 0, and exactly
        // kMaxNesting levels fit. The reader applies the same limit, so nesting accepted here is
        // also accepted there.
        if (depth >= StandardMessageCodec::kMaxNesting)
            throw ChannelCodecError(QStringLiteral("containers nested deeper than %1 levels")
                                        .arg(StandardMessageCodec::kMaxNesting));
    }

    template<typename T>
    void writeLittleEndian(T value)
    {
        char buffer[sizeof(T)];
        qToLittleEndian(value, buffer);
        bytes_.append(buffer, sizeof(T));
    }

    void writeInteger(qint64 value)
    {
        // 2147483647 still goes out as int32, five bytes with its type; 2147483648 needs int64 and
        // nine.
        if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
            writeByte(kInt32);
            writeLittleEndian(static_cast<qint32>(value));
        } else {
            writeByte(kInt64);
            writeLittleEndian(value);
        }
    }

    void writeUnsigned(quint64 value)
    {
        // Checked before the cast, which would turn 9223372036854775808 into a negative number.
        if (value > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            throw ChannelCodecError(QStringLiteral("integer %1 does not fit in 64 signed bits").arg(value));
        writeInteger(static_cast<qint64>(value));
    }

    void writeSize(qsizetype size)
    {
        // 253 is the largest size that fits in one byte. 254 would read as the uint16 marker, so
        // it is written as the marker plus two bytes; 65535 also takes three bytes, and 65536
        // takes five.
        if (size < kSizeUint16) {
            writeByte(static_cast<quint8>(size));
        } else if (size <= std::numeric_limits<quint16>::max()) {
            writeByte(kSizeUint16);
            writeLittleEndian(static_cast<quint16>(size));
        } else if (size <= std::numeric_limits<quint32>::max()) {
            writeByte(kSizeUint32);
            writeLittleEndian(static_cast<quint32>(size));
        } else {
            throw ChannelCodecError(QStringLiteral("size %1 does not fit in 32 bits").arg(size));
        }
    }

    void writeString(const QString &text)
    {
        // The size counts UTF-8 bytes, not QString's UTF-16 units, so a single accented letter
        // such as é is written with size 2.
        const QByteArray utf8 = text.toUtf8();
        writeSize(utf8.size());
        bytes_.append(utf8);
    }

    void writeAlignment()
    {
        // A buffer of 13 bytes is 5 past a multiple of 8 and gets 3 zeros; one of 16 bytes gets
        // none.
        const qsizetype misalignment = bytes_.size() % kFloat64Alignment;
        if (misalignment != 0)
            bytes_.append(kFloat64Alignment - misalignment, '\0');
    }

    QByteArray bytes_;
};

// Reads values from untrusted bytes: every length is checked against what is left before it is used,
// nothing is sized from a length the bytes claim, and recursion stops at kMaxNesting.
class ValueReader
{
public:
    explicit ValueReader(const QByteArray &bytes)
        : bytes_(bytes)
    {
    }

    qsizetype offset() const { return pos_; }

    // The cast matters where char is signed: the size marker 254 would otherwise arrive as -2.
    quint8 readByte(const char *what) { return static_cast<quint8>(*take(1, what)); }

    QVariant readValue(int depth = 0)
    {
        // Kept so that errors about this value point at its type byte and not past it.
        const qsizetype start = pos_;
        const quint8 type = readByte("value type");
        switch (type) {
        case kNull: return {};
        case kTrue: return true;
        case kFalse: return false;
        // Both widths come back as qlonglong, so an int 5 returns as a qlonglong 5 and the
        // receiver need not care how it travelled.
        case kInt32: return qlonglong{readLittleEndian<qint32>("int32")};
        case kInt64: return qlonglong{readLittleEndian<qint64>("int64")};
        case kFloat64: skipAlignment(); return std::bit_cast<double>(readLittleEndian<quint64>("float64"));
        case kString: return readStringPayload();
        case kList: {
            checkDepth(depth, start);
            // An element takes at least its type byte, so a list cannot claim more items than
            // there are bytes left.
            const qsizetype count = readCount(1, "list");
            QVariantList list;
            for (qsizetype i = 0; i < count; ++i)
                list.append(readValue(depth + 1));
            return list;
        }
        case kMap: {
            checkDepth(depth, start);
            // A key alone takes two bytes, its type and its size. With 10 bytes left, a count of 6
            // is refused and 5 goes on to be read.
            const qsizetype count = readCount(2, "map");
            QVariantMap map;
            for (qsizetype i = 0; i < count; ++i) {
                const qsizetype keyStart = pos_;
                if (readByte("map key type") != kString)
                    fail(QStringLiteral("map key is not a string"), keyStart);
                const QString key = readStringPayload();
                // An insert would silently overwrite the earlier entry, so a repeated key is
                // caught before its value is read.
                if (map.contains(key))
                    fail(QStringLiteral("duplicate map key \"%1\"").arg(key), keyStart);
                map.insert(key, readValue(depth + 1));
            }
            return map;
        }
        default: fail(QStringLiteral("unsupported value type %1").arg(int{type}), start);
        }
    }

    void expectEnd() const
    {
        // Meant to run after the last value of a message; without it, leftover bytes would go
        // unnoticed.
        if (pos_ != bytes_.size())
            fail(QStringLiteral("%1 unexpected byte(s) after the end of the message").arg(remaining()), pos_);
    }

private:
    qsizetype remaining() const { return bytes_.size() - pos_; }

    // The next `count` bytes, or an error naming what was being read when the message ended.
    const char *take(qsizetype count, const char *what)
    {
        // Comparing with what is left avoids adding count to pos_, which could overflow. The
        // position moves only after this check, so it cannot pass the end, and a count of 0 is
        // fine even there.
        if (count > remaining()) {
            fail(QStringLiteral("message ends inside %1 (needs %2 byte(s), %3 left)")
                     .arg(QLatin1String(what))
                     .arg(count)
                     .arg(remaining()),
                 pos_);
        }
        const char *data = bytes_.constData() + pos_;
        pos_ += count;
        return data;
    }

    template<typename T>
    T readLittleEndian(const char *what)
    {
        return qFromLittleEndian<T>(take(sizeof(T), what));
    }

    static void checkDepth(int depth, qsizetype start)
    {
        if (depth >= StandardMessageCodec::kMaxNesting)
            fail(QStringLiteral("containers nested deeper than %1 levels")
                     .arg(StandardMessageCodec::kMaxNesting),
                 start);
    }

    qsizetype readSize(const char *what)
    {
        // Mirrors writeSize: the bytes 254, 44, 1 give 44 + 256 = 300.
        const quint8 first = readByte(what);
        if (first < kSizeUint16)
            return first;
        if (first == kSizeUint16)
            return readLittleEndian<quint16>(what);
        return readLittleEndian<quint32>(what);
    }

    // An element count, refused at once when even the smallest elements (`minBytesEach`) could not
    // fit in what is left.
    qsizetype readCount(qsizetype minBytesEach, const char *what)
    {
        const qsizetype start = pos_;
        const qsizetype count = readSize(what);
        // Dividing what is left avoids the overflow that multiplying count by minBytesEach could
        // bring.
        if (count > remaining() / minBytesEach)
            fail(QStringLiteral("%1 of %2 entries cannot fit in the %3 byte(s) left")
                     .arg(QLatin1String(what))
                     .arg(count)
                     .arg(remaining()),
                 start);
        return count;
    }

    // Starts after the type byte, which the caller has already consumed, for values and map keys
    // alike.
    QString readStringPayload()
    {
        const qsizetype start = pos_;
        const qsizetype size = readSize("string size");
        const QByteArrayView utf8(take(size, "string"), size);
        // Checked first because the decoder would quietly put replacement characters in place of
        // malformed bytes.
        if (!utf8.isValidUtf8())
            fail(QStringLiteral("string is not valid UTF-8"), start);
        // QString::fromUtf8 would drop a leading byte-order mark; the text must arrive as it was sent.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(utf8);
    }

    void skipAlignment()
    {
        // The type byte is already behind pos_ here: from 2 this skips six bytes to 8, as many as
        // writeAlignment added.
        const qsizetype misalignment = pos_ % kFloat64Alignment;
        if (misalignment == 0)
            return;
        const qsizetype start = pos_;
        const qsizetype padding = kFloat64Alignment - misalignment;
        const char *bytes = take(padding, "float64 padding");
        for (qsizetype i = 0; i < padding; ++i) {
            // The reported offset is that of the offending byte, not of the start of the padding.
            if (bytes[i] != '\0')
                fail(QStringLiteral("non-zero float64 padding"), start + i);
        }
    }

    // A reference, not a copy: the bytes must outlive the reader. Decoded strings own their text
    // and may be kept longer.
    const QByteArray &bytes_;
    qsizetype pos_ = 0;
};

} // namespace

QByteArray StandardMessageCodec::encodeMessage(const QVariant &value)
{
    ValueWriter writer;
    writer.writeValue(value);
    return writer.take();
}

QVariant StandardMessageCodec::decodeMessage(const QByteArray &bytes)
{
    ValueReader reader(bytes);
    QVariant value = reader.readValue();
    // The value is held back until this has passed, so a message with leftovers yields nothing.
    reader.expectEnd();
    return value;
}

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall &call)
{
    // The two values follow each other without a count or separator. Null arguments still take a
    // byte: method "a" with none is 7, 1, 97, 0.
    ValueWriter writer;
    writer.writeValue(call.method);
    writer.writeValue(call.arguments);
    return writer.take();
}

MethodCall StandardMethodCodec::decodeMethodCall(const QByteArray &bytes)
{
    ValueReader reader(bytes);
    QVariant method = reader.readValue();
    // The name is the first value of the message, hence offset 0 in the error.
    if (method.typeId() != QMetaType::QString)
        fail(QStringLiteral("method name is not a string"), 0);
    // Has to be present even when null; a message that stops after the name fails here.
    QVariant arguments = reader.readValue();
    reader.expectEnd();
    return MethodCall{method.toString(), std::move(arguments)};
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const QVariant &result)
{
    ValueWriter writer;
    // This byte counts towards float64 alignment, so the reader must be given the reply with it
    // still in front.
    writer.writeByte(kSuccessEnvelope);
    writer.writeValue(result);
    return writer.take();
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(const QString &code,
                                                    const std::optional<QString> &message,
                                                    const QVariant &details)
{
    ValueWriter writer;
    writer.writeByte(kErrorEnvelope);
    writer.writeValue(code);
    // A missing message goes out as null, which keeps it distinct from an empty one.
    writer.writeValue(message ? QVariant(*message) : QVariant());
    writer.writeValue(details);
    return writer.take();
}

// Returns only for a success envelope. An error envelope ends in PlatformException and malformed
// bytes in ChannelCodecError, which the method channel's decodeReply turns into code
// INVALID_REPLY.
QVariant StandardMethodCodec::decodeEnvelope(const QByteArray &bytes)
{
    ValueReader reader(bytes);
    const quint8 kind = reader.readByte("envelope type");
    if (kind == kSuccessEnvelope) {
        QVariant result = reader.readValue();
        reader.expectEnd();
        return result;
    }
    if (kind != kErrorEnvelope)
        fail(QStringLiteral("unknown envelope type %1").arg(int{kind}), 0);

    // Noted before the read, because the reader has moved past the value by the time its type is
    // checked.
    const qsizetype codeStart = reader.offset();
    const QVariant code = reader.readValue();
    if (code.typeId() != QMetaType::QString)
        fail(QStringLiteral("error code is not a string"), codeStart);
    const qsizetype messageStart = reader.offset();
    const QVariant message = reader.readValue();
    // Null decodes to an invalid QVariant, so isValid tells a missing message from one of the
    // wrong type.
    if (message.isValid() && message.typeId() != QMetaType::QString)
        fail(QStringLiteral("error message is neither a string nor null"), messageStart);
    QVariant details = reader.readValue();
    // Comes before the throw, so an error reply with leftover bytes counts as malformed instead of
    // being passed on as the other side's error.
    reader.expectEnd();
    throw PlatformException(code.toString(),
                            message.isValid() ? std::optional(message.toString()) : std::nullopt,
                            std::move(details));
}

} // namespace orvane
