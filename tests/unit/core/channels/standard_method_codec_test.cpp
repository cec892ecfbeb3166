/*
 * Checks a binary message codec and the method-call and envelope formats built on it, by round
 * trip, by exact bytes and by refusal. One table of values feeds the round-trip tests for plain
 * messages, method calls and success envelopes, with a strict recursive comparison judging the
 * results. Hand-written hex then fixes the layout, because encoder and decoder could agree on a
 * wrong one. Malformed input goes through a shared helper that demands a codec error whose text
 * names the fault or its offset. Well-formed error envelopes are different: decoding one throws a
 * platform exception that carries the code, message and details.
 */
#include "core/channels/platform_exception.h"
#include "core/channels/standard_method_codec.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QPoint>
#include <QStringList>
#include <QUrl>

#include <bit>
#include <cstdint>
#include <limits>

namespace orvane {
namespace {

using Codec = StandardMessageCodec;

// Gives an expected integer the kind the decoder produces. A bare literal such as 5 would make an
// int variant, and sameValue would reject it against a decoded qlonglong 5 on kind alone.
QVariant integer(qlonglong value)
{
    return {value};
}

// Builds a double from its exact 64-bit pattern, the way to get a NaN with a chosen sign and
// payload, which no numeric literal can spell.
QVariant doubleFromBits(quint64 bits)
{
    return {std::bit_cast<double>(bits)};
}

// Bytes written as hex digits; spaces between groups only help the reader.
QByteArray hex(const char *text)
{
    // fromHex skips characters that are not hex digits. That is what permits the spaces, but it
    // also means a mistyped letter silently drops out of the bytes instead of failing here.
    return QByteArray::fromHex(text);
}

// Exact equality for channel values: the same kind at every level (a decoded integer is always a
// qlonglong) and doubles compared bit for bit, so -0.0 differs from 0.0 and a NaN keeps its payload.
testing::AssertionResult sameValue(const QVariant &actual, const QVariant &expected)
{
    if (actual.typeId() != expected.typeId()) {
        return testing::AssertionFailure()
            << "kind " << actual.metaType().name() << " instead of " << expected.metaType().name();
    }
    switch (expected.typeId()) {
    case QMetaType::Double: {
        // Comparing with == would fail here in both directions: a NaN never equals itself, and the
        // two zeros count as equal.
        const auto actualBits = std::bit_cast<quint64>(actual.toDouble());
        const auto expectedBits = std::bit_cast<quint64>(expected.toDouble());
        if (actualBits != expectedBits)
            return testing::AssertionFailure()
                << "double bits " << std::hex << actualBits << " instead of " << expectedBits;
        return testing::AssertionSuccess();
    }
    case QMetaType::QVariantList: {
        const QVariantList actualList = actual.toList();
        const QVariantList expectedList = expected.toList();
        // Equal sizes are settled first, so the loop can index actualList by positions taken from
        // expectedList.
        if (actualList.size() != expectedList.size())
            return testing::AssertionFailure()
                << "list of " << actualList.size() << " instead of " << expectedList.size();
        for (qsizetype i = 0; i < expectedList.size(); ++i) {
            // Each level appends its own position to the failure on the way out, so the path reads
            // from the innermost value outwards. A wrong 1.25 in the "nested several deep" case
            // ends with "at list index 0 at list index 1 at key tags at list index 0 at key
            // items".
            if (auto same = sameValue(actualList[i], expectedList[i]); !same)
                return same << " at list index " << i;
        }
        return testing::AssertionSuccess();
    }
    case QMetaType::QVariantMap: {
        const QVariantMap actualMap = actual.toMap();
        const QVariantMap expectedMap = expected.toMap();
        // QMap returns its keys sorted, so equal key lists mean equal key sets. Without this check
        // a missing key would pass whenever null was expected, since value() gives a default
        // QVariant for it, and extra keys would go unnoticed.
        if (actualMap.keys() != expectedMap.keys())
            return testing::AssertionFailure()
                << "keys " << actualMap.keys().join(',').toStdString() << " instead of "
                << expectedMap.keys().join(',').toStdString();
        for (auto it = expectedMap.cbegin(); it != expectedMap.cend(); ++it) {
            if (auto same = sameValue(actualMap.value(it.key()), it.value()); !same)
                return same << " at key " << it.key().toStdString();
        }
        return testing::AssertionSuccess();
    }
    default:
        // Handles the remaining kinds in the tables: null, bool, qlonglong and QString. The kinds
        // are already known to match, so this compares like with like, and two null variants are
        // equal.
        if (actual != expected)
            return testing::AssertionFailure()
                << actual.toString().toStdString() << " instead of " << expected.toString().toStdString();
        return testing::AssertionSuccess();
    }
}

// Wraps a null in `depth` lists from the inside out: depth 0 is the null itself, depth 1 is a list
// holding it. This is the value form of nestedListBytes for the same depth, and the two must stay
// in step.
QVariant nestedLists(int depth)
{
    QVariant value;
    for (int i = 0; i < depth; ++i)
        value = QVariantList{value};
    return value;
}

// Bytes of `depth` lists, each holding the next, around a null.
QByteArray nestedListBytes(int depth)
{
    // Each level is the list type byte 0c and a count of 01, so level n (counting from 1) starts
    // at offset 2 * (n - 1). The 65th list therefore starts at offset 128, which the
    // malformed-message table relies on.
    return hex("0c01").repeated(depth) + hex("00");
}

// One row of the shared table. The value serves as both the input and the expected result.
struct ValueCase
{
    const char *name;
    QVariant value;
};

// Values in their decoded form, covering every kind, each size form and the edges of each number kind.
const std::vector<ValueCase> &valueCases()
{
    // Built once and shared by reference. Integers go through integer() because rows are compared
    // in decoded form. The string lengths sit on the size boundaries: bytes fe and ff announce
    // uint16 and uint32 sizes, so 253 is the largest one-byte size, and 65536 is the first that
    // uint16 cannot hold. The string with a NUL uses QStringLiteral, which keeps the full literal
    // length, where construction from a plain char pointer would stop at the NUL.
    static const std::vector<ValueCase> cases = {
        {"null", QVariant()},
        {"true", true},
        {"false", false},
        {"zero", integer(0)},
        {"minus one", integer(-1)},
        {"int32 max", integer(std::numeric_limits<qint32>::max())},
        {"int32 min", integer(std::numeric_limits<qint32>::min())},
        {"int32 max + 1", integer(qlonglong{std::numeric_limits<qint32>::max()} + 1)},
        {"int32 min - 1", integer(qlonglong{std::numeric_limits<qint32>::min()} - 1)},
        {"int64 max", integer(std::numeric_limits<qint64>::max())},
        {"int64 min", integer(std::numeric_limits<qint64>::min())},
        {"double zero", 0.0},
        {"double negative zero", -0.0},
        {"double fraction", 1.5},
        {"double smallest subnormal", std::numeric_limits<double>::denorm_min()},
        {"double lowest", std::numeric_limits<double>::lowest()},
        {"double infinity", std::numeric_limits<double>::infinity()},
        {"double negative infinity", -std::numeric_limits<double>::infinity()},
        {"quiet NaN", std::numeric_limits<double>::quiet_NaN()},
        {"NaN with payload and sign", doubleFromBits(0xfff8'0000'0000'1234ULL)},
        {"signalling NaN", doubleFromBits(0x7ff0'0000'0000'0001ULL)},
        {"empty string", QString("")},
        {"ASCII string", QString("hello")},
        {"accented string", QString("Grüße, naïve café")},
        {"CJK string", QString("日本語の音声入力")},
        {"emoji with joiners", QString("👩‍💻🎙️👍🏽")},
        {"string with NUL inside", QString(QStringLiteral("a\0b"))},
        {"string starting with a byte-order mark", QString(QStringLiteral("\uFEFFtext"))},
        {"string of 253 bytes (one-byte size)", QString(253, 'x')},
        {"string of 254 bytes (uint16 size)", QString(254, 'x')},
        {"string of 65535 bytes (uint16 size)", QString(65535, 'x')},
        {"string of 65536 bytes (uint32 size)", QString(65536, 'x')},
        {"empty list", QVariantList{}},
        {"list of every scalar kind",
         QVariantList{QVariant(), true, false, integer(7), integer(1LL << 40), 2.5, QString("s")}},
        {"list of 300 items (uint16 count)", QVariantList(300, integer(1))},
        {"empty map", QVariantMap{}},
        {"map text to 5", QVariantMap{{"text", integer(5)}}},
        {"map with non-ASCII and empty keys", QVariantMap{{"", true}, {"ключ", QString("значение")}}},
        {"nested several deep",
         QVariantMap{{"items",
                      QVariantList{QVariantMap{{"id", integer(1)},
                                               {"tags", QVariantList{QString("a"), QVariantList{1.25}}}},
                                   QVariantMap{{"id", integer(2)}, {"empty", QVariantMap{}}}}},
                     {"count", integer(2)}}},
        {"64 levels of lists", nestedLists(Codec::kMaxNesting)},
    };
    return cases;
}

TEST(StandardMessageCodecTest, EveryKindOfValueSurvivesARoundTrip)
{
    for (const auto &[name, value] : valueCases()) {
        // Adds the row's name to any failure reported inside this iteration. The expectations in
        // the loop are non-fatal, so one bad row does not stop the others from being checked.
        SCOPED_TRACE(name);
        EXPECT_TRUE(sameValue(Codec::decodeMessage(Codec::encodeMessage(value)), value));
    }
}

// A round trip cannot catch a mistake made the same way in both directions, so the layout itself is
// pinned down here.
TEST(StandardMessageCodecTest, EncodesTheDocumentedLayout)
{
    // Numbers are little-endian: 5 is 03 followed by 05 00 00 00. A double starts on a multiple of
    // 8 counted from the start of the message, with zero padding after its type byte. In the list
    // with "ab", the header takes 2 bytes, the string 4 and the double's type byte 1, so one
    // padding byte at offset 7 puts the number at offset 8. Map keys are written as full string
    // values, type byte included.
    const struct
    {
        const char *name;
        QVariant value;
        QByteArray bytes;
    } cases[] = {
        {"null", QVariant(), hex("00")},
        {"true", true, hex("01")},
        {"false", false, hex("02")},
        {"small integer as int32", 5, hex("0305000000")},
        {"minus one as int32", -1, hex("03ffffffff")},
        {"int32 max + 1 as int64", integer(2147483648LL), hex("040000008000000000")},
        {"int64 min", integer(std::numeric_limits<qint64>::min()), hex("040000000000000080")},
        {"double padded to offset 8", 1.0, hex("06 00000000000000 000000000000f03f")},
        {"empty string", QString(""), hex("0700")},
        {"UTF-8 string", QString("é"), hex("0702c3a9")},
        {"254-byte string", QString(254, 'a'), hex("07fefe00") + QByteArray(254, 'a')},
        {"65536-byte string", QString(65536, 'a'), hex("07ff00000100") + QByteArray(65536, 'a')},
        {"list", QVariantList{1, QString("a")}, hex("0c02 0301000000 070161")},
        {"double after an odd prefix", QVariantList{QString("ab"), 1.5},
         hex("0c02 07026162 06 00 000000000000f83f")},
        {"map", QVariantMap{{"text", 5}}, hex("0d01 070474657874 0305000000")},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Comparing hex text keeps a mismatch readable in the failure output, where raw bytes may
        // be unprintable.
        EXPECT_EQ(Codec::encodeMessage(testCase.value).toHex(), testCase.bytes.toHex());
    }
}

// The encoder takes several C++ integer types, but the wire has only int32 and int64 forms, so the
// original type is not restored.
TEST(StandardMessageCodecTest, AnyFittingIntegerKindDecodesAsQLongLong)
{
    // The uint row needs the int64 form: 4,000,000,000 is above the int32 maximum of
    // 2,147,483,647, and its low 32 bits read as int32 would give -294,967,296.
    const struct
    {
        const char *name;
        QVariant value;
        qlonglong decoded;
    } cases[] = {
        {"int", QVariant(int{-5}), -5},
        {"uint above int32", QVariant(uint{4'000'000'000U}), 4'000'000'000LL},
        {"long", QVariant::fromValue(long{-7}), -7},
        {"unsigned long", QVariant::fromValue(static_cast<unsigned long>(9)), 9},
        {"qulonglong at int64 max", QVariant(qulonglong{std::numeric_limits<qint64>::max()}),
         std::numeric_limits<qint64>::max()},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_TRUE(
            sameValue(Codec::decodeMessage(Codec::encodeMessage(testCase.value)), integer(testCase.decoded)));
    }
}

// A kind without an encoding must raise an error and not be converted quietly, even where a close
// relative is accepted: float is refused though double is not, and QStringList though QVariantList
// is not.
TEST(StandardMessageCodecTest, RefusesToEncodeWhatHasNoEncoding)
{
    const struct
    {
        const char *name;
        QVariant value;
        // Text the error must contain: for an unsupported kind, the type name of the offending
        // value itself, so the rows inside a list or map expect QByteArray or QDateTime and not
        // the container. For an integer out of range it is the number: 1 << 63 is
        // 9223372036854775808, one above the int64 maximum.
        const char *named;
    } cases[] = {
        {"date-time", QDateTime::currentDateTimeUtc(), "QDateTime"},
        {"byte array", QByteArray("raw"), "QByteArray"},
        {"URL", QUrl("https://example.org"), "QUrl"},
        {"point", QPoint(1, 2), "QPoint"},
        {"float", QVariant(1.5F), "float"},
        {"string list", QStringList{"a"}, "QStringList"},
        {"null pointer", QVariant::fromValue(nullptr), "std::nullptr_t"},
        {"inside a list", QVariantList{1, QByteArray("raw")}, "QByteArray"},
        {"inside a map", QVariantMap{{"when", QDateTime::currentDateTimeUtc()}}, "QDateTime"},
        {"qulonglong above int64 max", QVariant(qulonglong{1} << 63), "9223372036854775808"},
        {"65 levels of lists", nestedLists(Codec::kMaxNesting + 1), "nested deeper than 64"},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        try {
            // Only the throw matters, so the result is dropped. Reaching the next line means the
            // value was accepted. An exception of an unrelated type is not caught here, and
            // GoogleTest reports it as a failure.
            Codec::encodeMessage(testCase.value);
            ADD_FAILURE() << "encoded without complaint";
        } catch (const ChannelCodecError &error) {
            EXPECT_NE(std::string(error.what()).find(testCase.named), std::string::npos) << error.what();
        }
    }
}

// Where a double lands depends on everything before it in the message, envelope byte included.
TEST(StandardMessageCodecTest, DoublesAreAlignedFromTheStartOfTheMessage)
{
    // Eighteen prefix lengths cover each remainder modulo 8 at least twice. In the plain message
    // the number would start at offset 5 + prefix: a prefix of 3 gives 8 and no padding, while 4
    // gives 9 and seven padding bytes up to 16.
    for (int prefix = 0; prefix <= 17; ++prefix) {
        SCOPED_TRACE(prefix);
        // The double is the last thing written, so an aligned double ends the message on a multiple of 8.
        const QVariant value = QVariantList{QString(prefix, 'p'), -2.5};
        const QByteArray message = Codec::encodeMessage(value);
        // The leading envelope byte shifts everything by one, so the padding differs from the
        // plain message. With a prefix of 3 the plain message needs none, but the envelope needs
        // seven bytes. An already encoded message therefore cannot simply be placed behind an
        // envelope byte.
        const QByteArray envelope = StandardMethodCodec::encodeSuccessEnvelope(value);
        // The size checks catch what the round trips below cannot: if both directions counted from
        // the same wrong origin, the value would still come back intact, but the total would no
        // longer be a multiple of 8.
        EXPECT_EQ(message.size() % 8, 0);
        EXPECT_EQ(envelope.size() % 8, 0);
        EXPECT_TRUE(sameValue(Codec::decodeMessage(message), value));
        EXPECT_TRUE(sameValue(StandardMethodCodec::decodeEnvelope(envelope), value));
    }
}

TEST(StandardMessageCodecTest, NestingStopsAtTheLimitBothWays)
{
    // Exactly kMaxNesting levels are still accepted; the limit is inclusive.
    EXPECT_TRUE(sameValue(Codec::decodeMessage(nestedListBytes(Codec::kMaxNesting)),
                          nestedLists(Codec::kMaxNesting)));
    // The bytes are assembled by hand because the encoder refuses this depth itself, so it could
    // not supply the input for the decoder's own check.
    EXPECT_THROW(Codec::decodeMessage(nestedListBytes(Codec::kMaxNesting + 1)), ChannelCodecError);
    EXPECT_THROW(Codec::encodeMessage(nestedLists(Codec::kMaxNesting + 1)), ChannelCodecError);
    // Far beyond the limit: must fail quickly instead of recursing once per level.
    EXPECT_THROW(Codec::decodeMessage(nestedListBytes(1'000'000)), ChannelCodecError);
}

// One input the decoder must refuse, shared by the tests for messages, method calls and envelopes.
struct MalformedCase
{
    const char *name;
    QByteArray bytes;
    const char *where; // the part of the error text that locates the fault
};

// Runs any callable that takes the bytes; its return value is ignored, so decoders with different
// result types fit. A row passes only if a ChannelCodecError is thrown and its text contains
// `where`, which may be the full wording or just an offset.
template<typename Decode>
void expectEachRefused(const std::vector<MalformedCase> &cases, Decode decode)
{
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        try {
            decode(testCase.bytes);
            ADD_FAILURE() << "decoded without complaint";
        } catch (const ChannelCodecError &error) {
            EXPECT_NE(std::string(error.what()).find(testCase.where), std::string::npos) << error.what();
        }
    }
}

TEST(StandardMessageCodecTest, RefusesMalformedMessages)
{
    // Offsets count from the start of the message and point at the item being read. A size or
    // count fault points at the count or at the data it describes: the string claiming 4 GiB has
    // its size in bytes 2 to 5, so its data would begin at 6. Four map entries are refused with 5
    // bytes left, so the check must allow more than one byte per pair. The duplicate key is
    // reported at its second occurrence: 2 header bytes plus a 4-byte first pair gives 6. Invalid
    // UTF-8 is reported at the string's size, offset 1.
    expectEachRefused(
        {
            {"empty", hex(""), "at offset 0"},
            {"unknown type 5", hex("05"), "unsupported value type 5 at offset 0"},
            {"typed array 8", hex("080100"), "unsupported value type 8 at offset 0"},
            {"typed array 9", hex("0900"), "unsupported value type 9"},
            {"typed array 10", hex("0a00"), "unsupported value type 10"},
            {"typed array 11", hex("0b00"), "unsupported value type 11"},
            {"type 14", hex("0e"), "unsupported value type 14"},
            {"type 255", hex("ff"), "unsupported value type 255"},
            {"unknown type inside a list", hex("0c02 00 05"), "unsupported value type 5 at offset 3"},
            {"truncated int32", hex("030102"), "int32 (needs 4 byte(s), 2 left) at offset 1"},
            {"truncated int64", hex("0401020304"), "int64 (needs 8 byte(s), 4 left) at offset 1"},
            {"double without padding", hex("06"), "padding"},
            {"truncated double", hex("06 00000000000000 0000"),
             "float64 (needs 8 byte(s), 2 left) at offset 8"},
            {"non-zero padding", hex("06 00000000000100 000000000000f03f"),
             "non-zero float64 padding at offset 6"},
            {"string longer than the message", hex("070561"), "string (needs 5 byte(s), 1 left) at offset 2"},
            {"truncated uint16 size", hex("07fe01"), "at offset 2"},
            {"truncated uint32 size", hex("07ff0100"), "at offset 2"},
            {"string claiming 4 GiB", hex("07ffffffffff"), "needs 4294967295 byte(s), 0 left) at offset 6"},
            {"list claiming 2^31 items", hex("0cffffffff7f00"),
             "list of 2147483647 entries cannot fit in the 1 byte(s) left at offset 1"},
            {"map claiming more pairs than bytes", hex("0d04 0700 00 0701"),
             "map of 4 entries cannot fit in the 5 byte(s) left at offset 1"},
            {"list cut inside an element", hex("0c02 0701"), "string (needs 1 byte(s), 0 left) at offset 4"},
            {"map with an integer key", hex("0d01 0301000000 00"), "map key is not a string at offset 2"},
            {"map with a null key", hex("0d01 00 00"), "map key is not a string at offset 2"},
            {"map missing a value", hex("0d01 07016b"), "value type (needs 1 byte(s), 0 left) at offset 5"},
            {"map with a duplicate key", hex("0d02 07016b00 07016b01"),
             "duplicate map key \"k\" at offset 6"},
            {"invalid UTF-8 byte", hex("0701ff"), "string is not valid UTF-8 at offset 1"},
            {"overlong UTF-8", hex("0702c080"), "not valid UTF-8"},
            {"UTF-8 surrogate", hex("0703eda080"), "not valid UTF-8"},
            {"cut UTF-8 sequence", hex("0701c3"), "not valid UTF-8"},
            {"code point above U+10FFFF", hex("0704f4908080"), "not valid UTF-8"},
            {"trailing byte", hex("0000"), "1 unexpected byte(s) after the end of the message at offset 1"},
            {"trailing bytes after a list", hex("0c0001ff"),
             "2 unexpected byte(s) after the end of the message at offset 2"},
            {"65 levels of lists", nestedListBytes(Codec::kMaxNesting + 1),
             "nested deeper than 64 levels at offset 128"},
        },
        [](const QByteArray &bytes) { return Codec::decodeMessage(bytes); });
}

TEST(StandardMethodCodecTest, MethodCallsSurviveARoundTrip)
{
    for (const auto &[name, value] : valueCases()) {
        SCOPED_TRACE(name);
        // The encoded name "pasteText" takes 11 bytes, so arguments start at offset 11 and not 0.
        // A lone double then has its type byte at 11, four padding bytes and its number at 16,
        // which exercises alignment differently from the plain messages.
        const MethodCall call = StandardMethodCodec::decodeMethodCall(
            StandardMethodCodec::encodeMethodCall({QStringLiteral("pasteText"), value}));
        EXPECT_EQ(call.method, QStringLiteral("pasteText"));
        EXPECT_TRUE(sameValue(call.arguments, value));
    }
    // A method call is the name as a string value followed directly by the arguments as a second
    // value, with no envelope byte in front and no count.
    EXPECT_EQ(StandardMethodCodec::encodeMethodCall({"m", 7}).toHex(), hex("07016d 0307000000").toHex());
}

TEST(StandardMethodCodecTest, RefusesMalformedMethodCalls)
{
    // The name and the arguments are both required. "m" fills offsets 0 to 2, so absent arguments
    // are reported at 3, and with a one-byte null as the arguments, the first surplus byte is at
    // 4.
    expectEachRefused(
        {
            {"empty", hex(""), "at offset 0"},
            {"method name not a string", hex("0301000000 00"), "method name is not a string at offset 0"},
            {"null method name", hex("00 00"), "method name is not a string"},
            {"no arguments", hex("07016d"), "value type (needs 1 byte(s), 0 left) at offset 3"},
            {"trailing byte", hex("07016d 00 00"),
             "1 unexpected byte(s) after the end of the message at offset 4"},
        },
        [](const QByteArray &bytes) { return StandardMethodCodec::decodeMethodCall(bytes); });
}

TEST(StandardMethodCodecTest, SuccessEnvelopesCarryTheirValue)
{
    for (const auto &[name, value] : valueCases()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(sameValue(
            StandardMethodCodec::decodeEnvelope(StandardMethodCodec::encodeSuccessEnvelope(value)), value));
    }
    // Success is a 00 byte followed by the value. The double's type byte is at offset 1, so six
    // padding bytes bring the number to 8, where a plain message would need seven.
    EXPECT_EQ(StandardMethodCodec::encodeSuccessEnvelope(2.0).toHex(),
              hex("00 06 000000000000 0000000000000040").toHex());
}

TEST(StandardMethodCodecTest, ErrorEnvelopesBecomePlatformExceptions)
{
    // Integers in the details use integer() because the decoded details go through sameValue. The
    // expected texts also fix how values are printed: an absent message as null, an empty one as
    // nothing between the commas, lists in square brackets and maps in braces.
    const struct
    {
        const char *name;
        QString code;
        // Absent and empty are distinct: nullopt travels as a null value, while an empty string
        // stays a string of size zero.
        std::optional<QString> message;
        QVariant details;
        const char *text;
    } cases[] = {
        {"code only", "NO_TARGET", std::nullopt, QVariant(), "PlatformException(NO_TARGET, null, null)"},
        {"message and map details", "PASTE_FAILED", QString("target window is gone"),
         QVariantMap{{"attempts", integer(3)}, {"window", QString("xterm")}},
         "PlatformException(PASTE_FAILED, target window is gone, {attempts: 3, window: xterm})"},
        {"empty message and list details", "E", QString(""), QVariantList{true, 0.5},
         "PlatformException(E, , [true, 0.5])"},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QByteArray envelope
            = StandardMethodCodec::encodeErrorEnvelope(testCase.code, testCase.message, testCase.details);
        try {
            // A well-formed error envelope never yields a return value; the error it carries
            // arrives as an exception, so callers must be ready to catch it.
            StandardMethodCodec::decodeEnvelope(envelope);
            ADD_FAILURE() << "an error envelope decoded as a value";
        } catch (const PlatformException &error) {
            EXPECT_EQ(error.code(), testCase.code);
            // Compares optionals, so nullopt and an empty string do not match. Comparing bare
            // QStrings would treat a null and an empty one as equal.
            EXPECT_EQ(error.message(), testCase.message);
            EXPECT_TRUE(sameValue(error.details(), testCase.details));
            EXPECT_STREQ(error.what(), testCase.text);
        }
    }
    // An absent message and null details still take one null byte each; neither field may be left
    // out of the envelope.
    EXPECT_EQ(StandardMethodCodec::encodeErrorEnvelope("E", std::nullopt, {}).toHex(),
              hex("01 070145 00 00").toHex());
}

TEST(StandardMethodCodecTest, RefusesMalformedEnvelopes)
{
    // The first byte selects the form: 00 for a value, 01 for an error. In the error rows, the
    // code "E" fills offsets 1 to 3, the message is at 4 and the details at 5, so a missing
    // details value is reported at 5 and a surplus byte at 6. The message may be a string or null,
    // but the code must be a string.
    expectEachRefused(
        {
            {"empty", hex(""), "envelope type (needs 1 byte(s), 0 left) at offset 0"},
            {"unknown envelope type", hex("02 00"), "unknown envelope type 2 at offset 0"},
            {"success without a value", hex("00"), "at offset 1"},
            {"success with trailing bytes", hex("00 00 00"),
             "1 unexpected byte(s) after the end of the message at offset 2"},
            {"error code not a string", hex("01 0301000000 00 00"), "error code is not a string at offset 1"},
            {"error message neither string nor null", hex("01 070145 01 00"),
             "error message is neither a string nor null at offset 4"},
            {"error without details", hex("01 070145 00"), "at offset 5"},
            {"error with trailing bytes", hex("01 070145 00 00 00"), "at offset 6"},
        },
        [](const QByteArray &bytes) { return StandardMethodCodec::decodeEnvelope(bytes); });
}

} // namespace
} // namespace orvane
