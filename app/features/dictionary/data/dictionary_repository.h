#pragma once

#include "core/storage/stored_list.h"

#include <QStringList>

namespace orvane {

// The custom vocabulary under "orvane_dictionary" in the preference store. Stateless and synchronous;
// throws PreferenceStoreError / PreferenceTypeError when the store fails.
class DictionaryRepository
{
public:
    static inline const QString kKey = QStringLiteral("orvane_dictionary");
    static inline const QString kLegacyKey = QStringLiteral("brisaline_dictionary");

    DictionaryRepository(std::shared_ptr<PreferenceStore> store, std::shared_ptr<AppLogger> logger,
                         std::shared_ptr<const Clock> clock);

    // Migrates the legacy key, then reads the terms: empty when nothing or nothing readable is stored
    // (an unreadable text is kept aside first).
    QStringList loadTerms() const;
    void saveTerms(const QStringList &terms) const;

private:
    void _migrateIfNeeded() const;

    StoredList<QString> list_;
};

} // namespace orvane
