/*
 * Keeps the terminal window classes as a JSON text list in the preference store, leaving encoding,
 * decoding and the handling of unreadable text to StoredList.
 */
#include "services/clipboard/terminal_classes_repository.h"

#include "core/settings/settings_registry.h"
#include "core/storage/json_text.h"

namespace orvane {

// `store` is copied, not moved, because both the list and its keeper of unreadable text need it.
TerminalClassesRepository::TerminalClassesRepository(const std::shared_ptr<PreferenceStore> &store,
                                                     std::shared_ptr<AppLogger> logger,
                                                     std::shared_ptr<const Clock> clock)
    : list_(settings::terminalClasses.key, store,
            UnreadableTextKeeper(store, std::move(logger), std::move(clock)), &encodeTextList,
            [](const QString &text) { return decodeTextList(text, "a terminal window class is not a text"); })
{
}

QStringList TerminalClassesRepository::load() const
{
    // A list that was never stored and one stored empty look the same to callers.
    return list_.load().value_or(QStringList());
}

void TerminalClassesRepository::save(const QStringList &classes) const
{
    list_.save(classes);
}

} // namespace orvane
