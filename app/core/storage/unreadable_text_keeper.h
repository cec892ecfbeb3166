#pragma once

#include "core/logging/app_logger.h"
#include "core/storage/preference_store.h"
#include "core/utils/clock.h"

#include <memory>

namespace orvane {

// Moves a stored text that can no longer be read out of the way, so the store that owns the key can start
// afresh without destroying what the user had: the text is kept under a key of its own (where a later
// version or a person can still recover it) before the original key is removed or replaced.
class UnreadableTextKeeper
{
public:
    UnreadableTextKeeper(std::shared_ptr<PreferenceStore> store, std::shared_ptr<AppLogger> logger,
                         std::shared_ptr<const Clock> clock);

    // Copies `text` to "<key>_unreadable_<yyyyMMdd-HHmmss>" (with "_2", "_3", ... when that key is taken),
    // logs one warning naming both keys and `reason`, then removes `key`. Returns the new key. Throws
    // PreferenceStoreError when the copy cannot be written, and then leaves `key` as it was.
    QString moveAside(const QString &key, const QString &text, const QString &reason) const;

private:
    QString freeAsideKey(const QString &key) const;

    std::shared_ptr<PreferenceStore> store_;
    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<const Clock> clock_;
};

} // namespace orvane
