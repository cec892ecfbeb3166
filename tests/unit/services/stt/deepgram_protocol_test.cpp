// The recognition request's query string and the service's control messages.
#include "services/stt/deepgram_message_codec.h"
#include "services/stt/deepgram_query_params.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The placeholder is the language. It is filled in before key terms are appended, because their
// percent escapes could look like further placeholders to a later arg() call.
const QString kBase
    = QStringLiteral("model=nova-3&language=%1&punctuate=true&smart_format=true&encoding=linear16"
                     "&sample_rate=16000&channels=1&interim_results=true&utterance_end_ms=1000");

// A missing list and an empty one give the same query. On a relay connection the terms are left
// out without changing the rest.
TEST(DeepgramQueryParams, VocabularyGoesOnlyOnDirectConnectionsAsKeyterms)
{
    struct Case
    {
        const char *name;
        std::optional<QStringList> vocabulary;
        QString language;
        bool direct;
        // Compared as a whole string, so the order of the parameters matters too.
        QString expected;
    };
    const Case cases[] = {
        {"direct, no vocabulary", std::nullopt, QStringLiteral("en"), true, kBase.arg("en")},
        {"direct, empty vocabulary", QStringList{}, QStringLiteral("en"), true, kBase.arg("en")},
        {"direct, terms", QStringList{QStringLiteral("Orvane"), QStringLiteral("São Paulo")},
         QStringLiteral("pt-BR"), true,
         kBase.arg("pt-BR") + QStringLiteral("&keyterm=Orvane&keyterm=S%C3%A3o%20Paulo")},
        {"relay, terms", QStringList{QStringLiteral("Orvane")}, QStringLiteral("en"), false, kBase.arg("en")},
        {"language is encoded", std::nullopt, QStringLiteral("en&x=1"), true, kBase.arg("en%26x%3D1")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(buildDeepgramQueryParams(c.vocabulary, c.language, c.direct), c.expected) << c.name;
}

TEST(DeepgramQueryParams, EncodesLikeAUriComponent)
{
    EXPECT_EQ(encodeUriComponent(QStringLiteral("a-z_0.9!~*'()")), QStringLiteral("a-z_0.9!~*'()"));
    // Escapes stand for UTF-8 bytes, so "é" becomes two of them, and a space becomes %20 rather
    // than a plus sign.
    EXPECT_EQ(encodeUriComponent(QStringLiteral(" /?&=+#,%é")),
              QStringLiteral("%20%2F%3F%26%3D%2B%23%2C%25%C3%A9"));
}

TEST(DeepgramMessageCodec, ControlMessagesHaveNoSpaces)
{
    // Compared as text and not as parsed JSON, since spacing would be lost in parsing.
    EXPECT_EQ(DeepgramMessageCodec::encodeControl(QStringLiteral("KeepAlive")),
              QStringLiteral(R"({"type":"KeepAlive"})"));
    EXPECT_EQ(DeepgramMessageCodec::encodeControl(QStringLiteral("CloseStream")),
              QStringLiteral(R"({"type":"CloseStream"})"));
}

} // namespace
} // namespace orvane
