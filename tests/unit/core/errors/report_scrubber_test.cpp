#include "core/errors/report_scrubber.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ReportScrubberTest, ReplacesEachKindOfSecretAndAddressWithTheMarker)
{
    struct Case
    {
        const char *kind;
        QString text;
        QString scrubbed;
    };
    const QList<Case> cases{
        {"bearer token", "Authorization: Bearer abc.DEF-123_~+/xyz==", "Authorization: Bearer [redacted]"},
        {"token scheme", "Authorization: Token 0123456789abcdefABCDEF", "Authorization: Token [redacted]"},
        {"token query value", "wss://host/transcribe?encoding=linear16&token=s3cr3t&x=1",
         "wss://host/transcribe?encoding=linear16&token=[redacted]&x=1"},
        {"access_token query value", "https://host/cb?access_token=s3cr3t#frag",
         "https://host/cb?access_token=[redacted]#frag"},
        {"api key query value", "GET /v1?api_key=k3y&apikey=k3y2&key=k3y3",
         "GET /v1?api_key=[redacted]&apikey=[redacted]&key=[redacted]"},
        {"gateway key", "401 for sk-or-v1-0123456789abcdef0123456789", "401 for [redacted]"},
        {"hex key", "key 0123456789abcdef0123456789abcdef01234567 refused", "key [redacted] refused"},
        {"JSON Web Token", "idToken eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiIxMjMifQ.c2ln rejected",
         "idToken [redacted] rejected"},
        {"secret JSON member", R"({"accessToken": "abc", "apiKey":"def", "name":"x"})",
         R"({"accessToken":"[redacted]", "apiKey":"[redacted]", "name":"x"})"},
        {"e-mail address", "no account for Ana.Lima+work@mail.example.co.uk.", "no account for [redacted]."},
        {"quoted input of the JSON reader",
         "[json.exception.parse_error.101] parse error at line 1: syntax error; last read: 'dear Ana'",
         "[json.exception.parse_error.101] parse error at line 1: syntax error; last read: [redacted]"},
    };
    const ReportScrubber scrubber;
    for (const Case &secret : cases)
        EXPECT_EQ(scrubber.scrub(secret.text, 1000), secret.scrubbed) << secret.kind;
}

TEST(ReportScrubberTest, LeavesOrdinaryDiagnosticsAlone)
{
    const ReportScrubber scrubber;
    for (const QString &text :
         {QStringLiteral("#3 0x00007f3a2c1b4e10 in QObject::event"),
          QStringLiteral("HTTP 503: upstream unavailable"),
          QStringLiteral("hotkey=Super+Shift+A not grabbed"), QStringLiteral("AuthError: session expired")})
        EXPECT_EQ(scrubber.scrub(text, 1000), text);
}

TEST(ReportScrubberTest, ReplacesTheConfiguredKeysWhereverTheyAppearAndCutsLongTexts)
{
    const ReportScrubber scrubber({"plainkey", ""});
    EXPECT_EQ(scrubber.scrub("using plainkey twice: plainkey", 1000), "using [redacted] twice: [redacted]");
    EXPECT_EQ(scrubber.scrub(QString(5000, 'x'), 100).size(), 100);

    const QVariant context = QVariantMap{
        {"list", QVariantList{"me@example.com", 3}}, {"words", QStringList{"token=abc"}}, {"flag", true}};
    EXPECT_EQ(scrubber.scrub(context),
              QVariant(QVariantMap{{"list", QVariantList{"[redacted]", 3}},
                                   {"words", QVariantList{"token=[redacted]"}},
                                   {"flag", true}}));
}

} // namespace
} // namespace orvane
