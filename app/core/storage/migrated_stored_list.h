#pragma once

#include "core/logging/app_logger.h"
#include "core/settings/setting.h"
#include "core/storage/legacy_key_migration.h"
#include "core/storage/stored_list.h"
#include "core/utils/clock.h"

namespace orvane {

// What every store's repository stands on: its list under its registered key, moved over from the
// legacy key by the store's own rule the first time it is read.
template<typename T>
class MigratedStoredList
{
public:
    // The parts of the migration rule in which the stores differ.
    struct Migration
    {
        LegacyKeyMigration::WhenBothExist whenBothExist{};
        // Empty: any non-empty legacy text is copied unchecked.
        LegacyKeyMigration::Check check{};
        LegacyKeyMigration::WhenCheckFails whenCheckFails{};
    };

    MigratedStoredList(const StoredListSetting &setting, const std::shared_ptr<PreferenceStore> &store,
                       std::shared_ptr<AppLogger> logger, std::shared_ptr<const Clock> clock,
                       typename StoredList<T>::Encode encode, typename StoredList<T>::Decode decode,
                       Migration migration)
        : list_(setting.key, store, UnreadableTextKeeper(store, std::move(logger), std::move(clock)),
                std::move(encode), std::move(decode))
        , rule_{
              .legacyKey = setting.legacyKey,
              .currentKey = setting.key,
              .whenBothExist = migration.whenBothExist,
              .check = std::move(migration.check),
              .whenCheckFails = migration.whenCheckFails,
          }
    {
    }

    // Migrates the legacy key, then reads: absent when nothing or nothing readable is stored (an
    // unreadable text is kept aside first, so the next save cannot destroy it).
    std::optional<QList<T>> load() const
    {
        LegacyKeyMigration(list_.store(), list_.keeper()).run(rule_);
        return list_.load();
    }
    // The stored list, or an empty one.
    QList<T> loadOrEmpty() const { return load().value_or(QList<T>()); }
    void save(const QList<T> &items) const { list_.save(items); }

private:
    StoredList<T> list_;
    LegacyKeyMigration::Rule rule_;
};

} // namespace orvane
