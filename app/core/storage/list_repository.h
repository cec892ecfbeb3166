#pragma once

#include "core/storage/migrated_stored_list.h"

#include <memory>

namespace orvane {

// Where a store keeps its list and how: the registered key, the codec, and the rule for moving the
// legacy key over. Each store defines ListRepository<T>::spec for its own T.
template<typename T>
struct StoredListSpec
{
    StoredListSetting setting;
    typename StoredList<T>::Encode encode;
    typename StoredList<T>::Decode decode;
    typename MigratedStoredList<T>::Migration migration;

    // The spec of a list encoded and decoded by Codec's static encode and decode.
    template<typename Codec>
    static StoredListSpec of(StoredListSetting setting, typename MigratedStoredList<T>::Migration migration)
    {
        return {std::move(setting), &Codec::encode, &Codec::decode, std::move(migration)};
    }
};

// The repository of a store whose whole content is one list. Stateless and synchronous: every call reads
// or writes the store, which is durable when the call returns; calls throw PreferenceStoreError /
// PreferenceTypeError when the store fails.
template<typename T>
class ListRepository
{
public:
    ListRepository(const std::shared_ptr<PreferenceStore> &store, std::shared_ptr<AppLogger> logger,
                   std::shared_ptr<const Clock> clock)
        : list_(spec.setting, store, std::move(logger), std::move(clock), spec.encode, spec.decode,
                spec.migration)
    {
    }

    // Migrates the legacy key, then reads the list: empty when nothing or nothing readable is stored (an
    // unreadable text is kept aside first). A store may define its own for its T.
    QList<T> load() const { return list_.loadOrEmpty(); }
    void save(const QList<T> &items) const { list_.save(items); }

private:
    static const StoredListSpec<T> spec;

    MigratedStoredList<T> list_;
};

} // namespace orvane
