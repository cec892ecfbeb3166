#include "core/utils/snippet_expansion.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

Snippet snippet(const QString &trigger, const QString &content)
{
    return Snippet{.id = QStringLiteral("1"), .trigger = trigger, .content = content};
}

TEST(SnippetExpansionTest, LeavesTextAloneWithoutSnippetsOrText)
{
    EXPECT_EQ(expandSnippets("my addr please", {}), "my addr please");
    EXPECT_EQ(expandSnippets("", {snippet("addr", "1 Main St")}), "");
}

TEST(SnippetExpansionTest, ReplacesWholeWordsInAnyCase)
{
    const QList<Snippet> snippets{snippet("sig", "Best, Ana")};
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"sig", "Best, Ana"},
        {"Thanks. SIG", "Thanks. Best, Ana"},
        {"sig sig", "Best, Ana Best, Ana"},
        {"(sig)", "(Best, Ana)"},
        {"signal sigs design", "signal sigs design"},
        {"my_sig sig2", "my_sig sig2"}, // "_" and digits are word characters
        {"café sig", "café Best, Ana"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(expandSnippets(QString::fromUtf8(c.text), snippets), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(SnippetExpansionTest, LongerTriggersGoFirstAndLaterOnesSeeInsertedContent)
{
    // Stored shortest first: the longer trigger must still win.
    const QList<Snippet> snippets{snippet("addr", "ADDRESS"), snippet("addr home", "12 Elm Road")};
    EXPECT_EQ(expandSnippets("send it to ADDR HOME or addr", snippets), "send it to 12 Elm Road or ADDRESS");

    // The shorter trigger runs on the text the longer one produced.
    const QList<Snippet> chained{snippet("me", "Ana"), snippet("sign off", "cheers, me")};
    EXPECT_EQ(expandSnippets("sign off", chained), "cheers, Ana");
}

TEST(SnippetExpansionTest, TrimsTriggersAndSkipsBlankOnes)
{
    const QList<Snippet> snippets{snippet("   ", "NEVER"), snippet("  brb  ", "be right back")};
    EXPECT_EQ(expandSnippets("brb   ok", snippets), "be right back   ok");
}

TEST(SnippetExpansionTest, InsertsContentLiterally)
{
    const QList<Snippet> snippets{snippet("price", R"($1 \1 $& \\ ${name} \n)")};
    EXPECT_EQ(expandSnippets("the price is", snippets), R"(the $1 \1 $& \\ ${name} \n is)");
}

TEST(SnippetExpansionTest, MatchesTriggerMetacharactersLiterally)
{
    const struct
    {
        const char *trigger;
        const char *text;
        const char *expected;
    } cases[] = {
        {"c++ rocks", "c++ rocks", "X"},
        {"c++ rocks", "cc rocks", "cc rocks"}, // "+" is no quantifier
        {"a.b", "a.b axb", "X axb"}, // "." is no wildcard
        {"x(y)", "x(y)z", "Xz"}, // ends in ")": needs a word character right after it
        {"x(y)", "x(y)", "x(y)"},
        {"[tag]", "a[tag]b", "aXb"}, // begins and ends with non-word characters: both sides need one
        {"[tag]", "a [tag] b", "a [tag] b"},
        {"a|b", "a|b a b", "X a b"},
        {"$x^", "$x^ y", "$x^ y"},
        {".net", "dot.net", "dotX"}, // begins with a full stop: a word character must precede it
        {".net", "use .net", "use .net"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(expandSnippets(QString::fromUtf8(c.text), {snippet(c.trigger, "X")}),
                  QString::fromUtf8(c.expected))
            << c.trigger << " in " << c.text;
}

TEST(SnippetExpansionTest, AccentedLettersAreNotWordCharactersAtTheEdges)
{
    const QList<Snippet> snippets{snippet(QStringLiteral("café"), "COFFEE")};
    // A boundary after "é" needs a word character to follow it.
    EXPECT_EQ(expandSnippets(QStringLiteral("un café"), snippets), QStringLiteral("un café"));
    EXPECT_EQ(expandSnippets(QStringLiteral("un café noir"), snippets), QStringLiteral("un café noir"));
    EXPECT_EQ(expandSnippets(QStringLiteral("un cafés"), snippets), QStringLiteral("un COFFEEs"));
    // Case-insensitive beyond ASCII too.
    EXPECT_EQ(expandSnippets(QStringLiteral("CAFÉx"), snippets), QStringLiteral("COFFEEx"));
    // An accented letter before a trigger is a boundary like a space.
    EXPECT_EQ(expandSnippets(QStringLiteral("éaddr"), {snippet("addr", "A")}), QStringLiteral("éA"));
}

} // namespace
} // namespace orvane
