/*
 * Checks which spoken utterances count as commands to edit a target text. With a target that is
 * not blank, three signs are tried: a polite phrase at the very start, a listed verb as the whole
 * first word, or a reference to the text ending within the first 80 UTF-16 units. Each kind has a
 * test that runs through a list of phrases, joined with meaningless filler so that no other sign
 * decides the answer; further cases use ordinary sentences.
 */
#include "core/utils/voice_command_detector.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvane {
namespace {

const QString kTarget = QStringLiteral("The meeting is at noon.");

// The target passed here is never blank, so the answer depends on the transcript alone.
bool isCommand(const QString &transcript)
{
    return VoiceCommandDetector::isVoiceCommand(transcript, kTarget);
}

TEST(VoiceCommandDetectorTest, NothingIsACommandWithoutTextToEdit)
{
    for (const QString &target : {QString(), QStringLiteral("   "), QStringLiteral("\n\t ")}) {
        // Both utterances would count with a target that has text: this one opens with a listed
        // verb, the next with a polite phrase.
        EXPECT_FALSE(VoiceCommandDetector::isVoiceCommand("make it shorter", target));
        EXPECT_FALSE(VoiceCommandDetector::isVoiceCommand("please fix this", target));
    }
    EXPECT_FALSE(isCommand(""));
    EXPECT_FALSE(isCommand("  \n "));
}

TEST(VoiceCommandDetectorTest, EveryPolitePrefixIsACommandAsAPlainPrefix)
{
    const QStringList prefixes{"can you",       "could you",       "would you",    "please", "i want you to",
                               "i need you to", "i'd like you to", "go ahead and", "try to"};
    for (const QString &prefix : prefixes) {
        EXPECT_TRUE(isCommand(prefix)) << prefix.toStdString();
        // Any case, surrounding space, and no word boundary needed after it.
        EXPECT_TRUE(isCommand("  " + prefix.toUpper() + "zzz")) << prefix.toStdString();
    }
    EXPECT_TRUE(isCommand("Please"));
    // The match goes by wording, not sense: a question put to someone or a reminder counts as
    // well, and "pleased" counts through its first six letters.
    EXPECT_TRUE(isCommand("can you hear me"));
    EXPECT_TRUE(isCommand("try to remember"));
    EXPECT_TRUE(isCommand("pleased to meet you"));
    // A typographic apostrophe is not the listed one.
    EXPECT_FALSE(isCommand(QStringLiteral("i’d like you to go")));
    // Only at the start.
    EXPECT_FALSE(isCommand("we can you know go"));
}

TEST(VoiceCommandDetectorTest, EveryCommandVerbCountsOnlyAsAWholeFirstWord)
{
    const QStringList verbs{"make",       "change",      "translate",  "shorten",    "lengthen",  "rewrite",
                            "summarize",  "summarise",   "add",        "remove",     "delete",    "fix",
                            "format",     "convert",     "move",       "split",      "merge",     "bold",
                            "capitalize", "capitalise",  "replace",    "rephrase",   "simplify",  "expand",
                            "condense",   "restructure", "reorganize", "reorganise", "improve",   "correct",
                            "insert",     "append",      "prepend",    "swap",       "reverse",   "list",
                            "number",     "bullet",      "uppercase",  "lowercase",  "italicize", "italicise",
                            "underline",  "highlight",   "wrap",       "unwrap",     "indent"};
    // A verb added to the list above needs this count raised too.
    ASSERT_EQ(verbs.size(), 47);
    for (const QString &verb : verbs) {
        const std::string label = verb.toStdString();
        // The character after the verb decides: the end of the text, a space, a comma or a full
        // stop closes the word, while a letter, a hyphen, an apostrophe or a line break does not.
        // So "make, zzz" counts and "make-zzz" does not.
        EXPECT_TRUE(isCommand(verb)) << label;
        EXPECT_TRUE(isCommand(verb + " zzz")) << label;
        EXPECT_TRUE(isCommand(verb + ", zzz")) << label;
        EXPECT_TRUE(isCommand(verb + ".")) << label;
        EXPECT_FALSE(isCommand(verb + "zzz")) << label;
        EXPECT_FALSE(isCommand(verb + "-zzz")) << label;
        EXPECT_FALSE(isCommand(verb + "'s zzz")) << label;
        EXPECT_FALSE(isCommand(verb + "\nzzz")) << label;
        EXPECT_FALSE(isCommand("zzz " + verb)) << label;
    }
}

TEST(VoiceCommandDetectorTest, ReadsOrdinaryUtterances)
{
    const struct
    {
        const char *transcript;
        // "FIX, please" counts by its verb, because "please" works only at the start. "Making
        // progress" does not: the first word is not "make", and no reference follows.
        bool command;
    } cases[] = {
        {"Make it shorter", true},
        {"translate to French", true},
        {"Bold.", true},
        {"FIX, please", true},
        {"Making progress on the report", false},
        {"adding two more items", false},
        {"make-up artists are booked", false},
        {"I think this is fine", true}, // a reference anywhere near the start
        {"the thistle grows", true}, // references are plain substrings
        {"Everything went well today", true},
        {"we met at the cafe and talked for hours", false},
        {"Let me know when you arrive", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isCommand(QString::fromUtf8(c.transcript)), c.command) << c.transcript;
}

TEST(VoiceCommandDetectorTest, EveryTextReferenceCountsWithinTheFirst80Units)
{
    const QStringList references{"this",
                                 "that",
                                 "the text",
                                 "the last sentence",
                                 "the first sentence",
                                 "the second sentence",
                                 "the last paragraph",
                                 "the first paragraph",
                                 "the second paragraph",
                                 "the whole thing",
                                 "everything",
                                 "it all",
                                 "the above",
                                 "what i said",
                                 "what i wrote",
                                 "my text"};
    for (const QString &reference : references) {
        const std::string label = reference.toStdString();
        // The filler in front keeps the reference away from the start, and the upper case shows
        // that case is ignored.
        EXPECT_TRUE(isCommand("zzz " + reference.toUpper() + " zzz")) << label;
        // Ending exactly at the 80th unit still counts; one unit later does not.
        const QString endingAt80 = QString(80 - reference.size(), u'z') + reference;
        // For "this", 76 fillers put its last letter at unit 80, while the 77 below push it to 81.
        // The whole reference must fit, not just its beginning.
        EXPECT_TRUE(isCommand(endingAt80)) << label;
        EXPECT_FALSE(isCommand(QString(81 - reference.size(), u'z') + reference)) << label;
    }
}

} // namespace
} // namespace orvane
