#include "features/dictionary/data/dictionary_repository.h"

#include "core/storage/json_text.h"
#include "core/storage/legacy_key_migration.h"
#include "features/dictionary/data/dictionary_codec.h"

namespace orvane {

DictionaryRepository::DictionaryRepository(std::shared_ptr<PreferenceStore> store,
                                           std::shared_ptr<AppLogger> logger,
                                           std::shared_ptr<const Clock> clock)
    : list_(kKey, store, UnreadableTextKeeper(store, std::move(logger), std::move(clock)),
            &DictionaryCodec::encode, &DictionaryCodec::decode)
{
}

void DictionaryRepository::_migrateIfNeeded() const
{
    // Any JSON array is copied as it is; elements that are not terms are dealt with when the list loads.
    LegacyKeyMigration(list_.store(), list_.keeper())
        .run({
            .legacyKey = kLegacyKey,
            .currentKey = kKey,
            .whenBothExist = LegacyKeyMigration::WhenBothExist::leaveBoth,
            .check = [](const QString &text) { parseJsonArray(text); },
            .whenCheckFails = LegacyKeyMigration::WhenCheckFails::dropLegacy,
        });
}

QStringList DictionaryRepository::loadTerms() const
{
    _migrateIfNeeded();
    return list_.load().value_or(QStringList());
}

void DictionaryRepository::saveTerms(const QStringList &terms) const
{
    list_.save(terms);
}

} // namespace orvane
