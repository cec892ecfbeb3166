#pragma once

#include <QString>

namespace orvane {

// Tells an editing command on the previous dictation ("make it shorter", "can you translate that")
// from new text to insert. A cheap word-list test, run on every AI-enhanced dictation that has a
// previous text to edit.
class VoiceCommandDetector
{
public:
    // True when `transcript` reads as a command on `target`; never when either is blank. Starting with a
    // polite prefix ("can you", "please", ...) is enough, as is a command verb standing as a word at the
    // start, or a reference to the text ("this", "the last sentence", ...) in the first 80 UTF-16 units.
    static bool isVoiceCommand(const QString &transcript, const QString &target);

private:
    static bool _startsWithCommandVerb(const QString &text);
    static bool _containsTextReference(const QString &text);
};

} // namespace orvane
