#include "features/snippets/data/snippets_repository.h"

#include "core/storage/legacy_key_migration.h"
#include "features/snippets/data/snippet_codec.h"

namespace orvane {

SnippetsRepository::SnippetsRepository(std::shared_ptr<PreferenceStore> store,
                                       std::shared_ptr<AppLogger> logger, std::shared_ptr<const Clock> clock)
    : list_(kKey, store, UnreadableTextKeeper(store, std::move(logger), std::move(clock)),
            &SnippetCodec::encode, &SnippetCodec::decode)
{
}

void SnippetsRepository::_migrateLegacyKey() const
{
    LegacyKeyMigration(list_.store(), list_.keeper())
        .run({
            .legacyKey = kLegacyKey,
            .currentKey = kKey,
            .whenBothExist = LegacyKeyMigration::WhenBothExist::removeLegacy,
            .check = [](const QString &text) { SnippetCodec::decode(text); },
            .whenCheckFails = LegacyKeyMigration::WhenCheckFails::leaveBoth,
        });
}

QList<Snippet> SnippetsRepository::loadSnippets() const
{
    _migrateLegacyKey();
    return list_.load().value_or(QList<Snippet>());
}

void SnippetsRepository::saveSnippets(const QList<Snippet> &snippets) const
{
    list_.save(snippets);
}

} // namespace orvane
