#pragma once

#include "core/logging/app_logger.h"
#include "core/storage/stored_list.h"
#include "core/utils/clock.h"

#include <QStringList>

#include <memory>

namespace orvane {

// The window classes the user wants pasted into as terminals, under their registered key: a JSON array of
// texts in the order the user added them. Stateless and synchronous like the stores' repositories; calls
// throw PreferenceStoreError / PreferenceTypeError when the store fails.
class TerminalClassesRepository
{
public:
    TerminalClassesRepository(const std::shared_ptr<PreferenceStore> &store,
                              std::shared_ptr<AppLogger> logger, std::shared_ptr<const Clock> clock);

    // Empty when nothing or nothing readable is stored (an unreadable text is kept aside first).
    QStringList load() const;
    void save(const QStringList &classes) const;

private:
    StoredList<QString> list_;
};

} // namespace orvane
