#pragma once

#include "core/storage/stored_list.h"
#include "features/snippets/data/snippet.h"

namespace orvane {

// The user's snippets under "orvane_snippets" in the preference store. Stateless: every call reads or
// writes the store. Calls are synchronous (the store is durable when they return) and throw
// PreferenceStoreError / PreferenceTypeError when the store fails.
class SnippetsRepository
{
public:
    static inline const QString kKey = QStringLiteral("orvane_snippets");
    static inline const QString kLegacyKey = QStringLiteral("brisaline_snippets");

    SnippetsRepository(std::shared_ptr<PreferenceStore> store, std::shared_ptr<AppLogger> logger,
                       std::shared_ptr<const Clock> clock);

    // Migrates the legacy key, then reads the list: empty when nothing or nothing readable is stored
    // (an unreadable text is kept aside first).
    QList<Snippet> loadSnippets() const;
    void saveSnippets(const QList<Snippet> &snippets) const;

private:
    void _migrateLegacyKey() const;

    StoredList<Snippet> list_;
};

} // namespace orvane
