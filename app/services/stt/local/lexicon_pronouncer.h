#pragma once

#include <QString>

#include <optional>

struct lexicon_struct;

namespace orvane {

// Pronounces an English word for the recognizer: the CMU lexicon when it knows the word, letter-to-sound
// rules otherwise, with the lexicon's phones mapped onto the recognizer's phone set. Only plain words
// of ASCII letters (an apostrophe allowed) can be pronounced; the rules would silently drop anything else
// and give a pronunciation of some other word.
class LexiconPronouncer final
{
public:
    LexiconPronouncer();

    // The phones, space-separated, or nothing when `word` cannot be pronounced.
    std::optional<QString> pronounce(const QString &word) const;

private:
    lexicon_struct *lexicon_;
};

} // namespace orvane
