/*
 * Decides whether a dictated utterance is an instruction about existing text by testing it against
 * fixed English word lists. The transcript is trimmed and lower-cased once, before the tests, and
 * the list entries are all lower case, so the comparisons can be case-sensitive. The tests run in
 * turn, polite prefix, then verb, then text reference, and the first hit settles the answer.
 * Nothing is kept between calls.
 */
#include "core/utils/voice_command_detector.h"

#include "core/utils/text_cut.h"

#include <QString>

#include <algorithm>
#include <array>

namespace orvane {

namespace {

using namespace Qt::StringLiterals;

// Matched as plain prefixes, so "pleased" counts as "please": a polite opening is a strong hint.
constexpr std::array kPolitePrefixes{
    "can you"_L1,       "could you"_L1,       "would you"_L1,    "please"_L1, "i want you to"_L1,
    "i need you to"_L1, "i'd like you to"_L1, "go ahead and"_L1, "try to"_L1,
};

// Entries must be lower case, since they are compared with the lower-cased utterance; their order
// has no effect on the result.
constexpr std::array kCommandVerbs{
    "make"_L1,       "change"_L1,      "translate"_L1,  "shorten"_L1,    "lengthen"_L1,  "rewrite"_L1,
    "summarize"_L1,  "summarise"_L1,   "add"_L1,        "remove"_L1,     "delete"_L1,    "fix"_L1,
    "format"_L1,     "convert"_L1,     "move"_L1,       "split"_L1,      "merge"_L1,     "bold"_L1,
    "capitalize"_L1, "capitalise"_L1,  "replace"_L1,    "rephrase"_L1,   "simplify"_L1,  "expand"_L1,
    "condense"_L1,   "restructure"_L1, "reorganize"_L1, "reorganise"_L1, "improve"_L1,   "correct"_L1,
    "insert"_L1,     "append"_L1,      "prepend"_L1,    "swap"_L1,       "reverse"_L1,   "list"_L1,
    "number"_L1,     "bullet"_L1,      "uppercase"_L1,  "lowercase"_L1,  "italicize"_L1, "italicise"_L1,
    "underline"_L1,  "highlight"_L1,   "wrap"_L1,       "unwrap"_L1,     "indent"_L1,
};

// Searched as plain substrings of the utterance's opening, so "thistle" holds "this".
constexpr std::array kTextReferences{
    "this"_L1,
    "that"_L1,
    "the text"_L1,
    "the last sentence"_L1,
    "the first sentence"_L1,
    "the second sentence"_L1,
    "the last paragraph"_L1,
    "the first paragraph"_L1,
    "the second paragraph"_L1,
    "the whole thing"_L1,
    "everything"_L1,
    "it all"_L1,
    "the above"_L1,
    "what i said"_L1,
    "what i wrote"_L1,
    "my text"_L1,
};

// References said later than this are more likely part of new text than about the old one.
constexpr qsizetype kReferenceWindow = 80;

} // namespace

bool VoiceCommandDetector::isVoiceCommand(const QString &transcript, const QString &target)
{
    if (target.trimmed().isEmpty())
        return false;
    const QString utterance = transcript.trimmed().toLower();
    if (utterance.isEmpty())
        return false;
    if (std::ranges::any_of(kPolitePrefixes,
                            [&](QLatin1StringView prefix) { return utterance.startsWith(prefix); }))
        return true;
    return _startsWithCommandVerb(utterance) || _containsTextReference(utterance);
}

bool VoiceCommandDetector::_startsWithCommandVerb(const QString &text)
{
    return std::ranges::any_of(kCommandVerbs, [&](QLatin1StringView verb) {
        if (!text.startsWith(verb))
            return false;
        // An utterance that is just "delete" has no character at index 6, so it is accepted before
        // the lookup below.
        if (text.size() == verb.size())
            return true;
        // What follows decides whether the verb stands alone: "add, then" passes, while "address"
        // fails here because "r" follows "add".
        const QChar next = text.at(verb.size());
        return next == u' ' || next == u',' || next == u'.';
    });
}

bool VoiceCommandDetector::_containsTextReference(const QString &text)
{
    // A reference counts only if it lies wholly inside the window: "this" starting at index 76
    // ends at 79 and is found, but at index 77 only "thi" is left.
    const QString opening = cutToUtf16Length(text, kReferenceWindow);
    return std::ranges::any_of(kTextReferences,
                               [&](QLatin1StringView reference) { return opening.contains(reference); });
}

} // namespace orvane
