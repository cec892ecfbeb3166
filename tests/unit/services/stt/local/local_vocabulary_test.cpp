// Custom vocabulary in the offline recognizer: pronunciations from the CMU lexicon and its letter-to-sound
// rules, taught to the real decoder, and the user's spelling given back.
#include "services/stt/local/capitalize_start.h"
#include "services/stt/local/lexicon_pronouncer.h"
#include "services/stt/local/local_stt_service.h"
#include "services/stt/local/local_vocabulary.h"
#include "services/stt/local/pocket_sphinx_decoder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace orvane::test {
namespace {

TEST(LexiconPronouncerTest, PronouncesPlainWordsInTheModelsPhonesAndRefusesTheRest)
{
    const LexiconPronouncer pronouncer;
    struct Case
    {
        const char *word;
        std::optional<QString> phones;
    };
    const Case cases[] = {
        {"hello", QStringLiteral("HH AH L OW")}, // lexicon, reduced vowel folded into AH
        {"Orvane", QStringLiteral("AO R V EY N")}, // letter-to-sound rules, any case
        {"don't", QStringLiteral("D AA N T")}, // the apostrophe form, as the lexicon has it
        {"naïve", std::nullopt}, // the rules would drop the ï
        {"C++", std::nullopt},
        {"123", std::nullopt},
        {"東京", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pronouncer.pronounce(QString::fromUtf8(c.word)), c.phones) << c.word;
}

TEST(CapitalizeStartTest, CapitalisesAnAllLowerCaseFirstWordOnly)
{
    const std::pair<const char *, const char *> cases[] = {
        {"send the report", "Send the report"}, {"i think so", "I think so"},
        {"iPhone is here", "iPhone is here"}, // the user's own spelling stays
        {"Kubernetes runs", "Kubernetes runs"}, {"", ""},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(capitalizeStart(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

class LocalVocabularyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        decoder = std::make_unique<PocketSphinxDecoder>(
            PocketSphinxDecoder::ModelFiles::in(LocalSttService::defaultModelDir()));
    }
    static void TearDownTestSuite() { decoder.reset(); }

    static inline std::unique_ptr<PocketSphinxDecoder> decoder;
    LocalVocabulary vocabulary;
};

TEST_F(LocalVocabularyTest, TeachesNewWordsAndSkipsTermsThatCannotBePronounced)
{
    ASSERT_FALSE(decoder->knows(QStringLiteral("orvane")));
    const QStringList skipped = vocabulary.install(
        {QStringLiteral("Orvane"), QStringLiteral("Zorblax Quintar"), QStringLiteral("東京"),
         QStringLiteral("GPT-4"), QStringLiteral("report"), QStringLiteral("  ")},
        *decoder);

    EXPECT_EQ(skipped, QStringList({QStringLiteral("東京"), QStringLiteral("GPT-4")}));
    EXPECT_TRUE(decoder->knows(QStringLiteral("orvane")));
    EXPECT_TRUE(decoder->knows(QStringLiteral("zorblax")));
    EXPECT_TRUE(decoder->knows(QStringLiteral("quintar")));
    // A term of several words is also learnt as one phrase.
    EXPECT_TRUE(decoder->knows(QStringLiteral("zorblax_quintar")));
    // "GPT-4" was refused as a whole: its pronounceable part was not added either.
    EXPECT_FALSE(decoder->knows(QStringLiteral("gpt")));

    // Installing again reports nothing: each term is judged once.
    EXPECT_TRUE(vocabulary.install({QStringLiteral("東京"), QStringLiteral("Orvane")}, *decoder).isEmpty());
}

TEST_F(LocalVocabularyTest, GivesRecognisedTermsTheUsersSpelling)
{
    vocabulary.install({QStringLiteral("Kubernetes"), QStringLiteral("Visual Studio"),
                        QStringLiteral("Visual Studio Code"), QStringLiteral("gRPC-web"),
                        QStringLiteral("Zyxqorp Labs")},
                       *decoder);
    const std::pair<const char *, const char *> cases[] = {
        {"deploy it on kubernetes today", "deploy it on Kubernetes today"},
        {"open visual studio code now", "open Visual Studio Code now"},
        {"open visual studio", "open Visual Studio"},
        {"a visual aid", "a visual aid"}, // part of a phrase alone stays as recognised
        {"use grpc web here", "use gRPC-web here"},
        {"kubernetesx", "kubernetesx"}, // whole words only
        {"call zyxqorp_labs now", "call Zyxqorp Labs now"}, // recognised as the one phrase entry
        {"call zyxqorp labs now", "call Zyxqorp Labs now"}, // or word by word
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(vocabulary.respell(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

} // namespace
} // namespace orvane::test
