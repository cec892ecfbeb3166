// Feeds arbitrary text to the decoder of every JSON value the app stores and reads back: the history,
// notes, snippets, presets and dictionary lists, a hotkey combination, and the signed-in user. Each
// must either decode or refuse with the one error its reader catches (the stores set an unreadable text
// aside on UndecodableDataError and would lose it to any other): never crash, hang or trip a sanitizer.
// Whatever decodes must be written back the same way every time, so a load and save changes nothing.
#include "core/storage/undecodable_data_error.h"
#include "features/auth/data/auth_user.h"
#include "features/dictionary/data/dictionary_codec.h"
#include "features/history/data/transcription_record_codec.h"
#include "features/notes/data/note_codec.h"
#include "features/presets/data/preset_codec.h"
#include "features/snippets/data/snippet_codec.h"
#include "fuzz_input.h"
#include "services/hotkey/hotkey_combo_codec.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

using namespace orvane;

// The history gives a record without a usable date this load time; a fixed one keeps runs repeatable.
const Clock::WallTime kLoadTime{std::chrono::seconds(1'700'000'000)};

QList<TranscriptionRecord> decodeHistory(const QString &text)
{
    return TranscriptionRecordCodec::decode(text, kLoadTime);
}

// An object naming no key decodes to nothing (the mode keeps its default); "{}" is such an object.
QString encodeHotkey(const std::optional<HotkeyCombo> &combo)
{
    return combo ? HotkeyComboCodec::encode(*combo) : QStringLiteral("{}");
}

QString encodeUser(const AuthUser &user)
{
    return user.toJsonText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::textOf(data, size);
    fuzz::checkRoundTrip<UndecodableDataError>("history", text, &decodeHistory,
                                               &TranscriptionRecordCodec::encode);
    fuzz::checkRoundTrip<UndecodableDataError>("notes", text, &NoteCodec::decode, &NoteCodec::encode);
    fuzz::checkRoundTrip<UndecodableDataError>("snippets", text, &SnippetCodec::decode,
                                               &SnippetCodec::encode);
    fuzz::checkRoundTrip<UndecodableDataError>("presets", text, &PresetCodec::decode, &PresetCodec::encode);
    fuzz::checkRoundTrip<UndecodableDataError>("dictionary", text, &DictionaryCodec::decode,
                                               &DictionaryCodec::encode);
    fuzz::checkRoundTrip<UndecodableDataError>("hotkey", text, &HotkeyComboCodec::decode, &encodeHotkey);
    // The stored user is read inside a catch of std::exception (then treated as signed out).
    fuzz::checkRoundTrip<std::exception>("user", text, &AuthUser::fromJsonText, &encodeUser);
    return 0;
}
