#pragma once

#include "core/logging/app_logger.h"
#include "core/providers/state_notifier.h"
#include "features/settings/state/terminal_classes_state.h"
#include "services/clipboard/terminal_classes_repository.h"

#include <memory>

namespace orvane {

// The user's own terminal window classes, which the paste sends Ctrl+Shift+V to as it does to the
// terminals it recognises by itself. Operations update the state, then save the whole list,
// synchronously; a failed save is logged and kept in `error`, and the change stays in memory.
class TerminalClassesNotifier final : public StateNotifier<TerminalClassesState>
{
public:
    enum class AddOutcome { added, empty, alreadyListed, tooLong, full };

    // Loads the stored classes before returning.
    TerminalClassesNotifier(std::shared_ptr<const TerminalClassesRepository> repository,
                            std::shared_ptr<AppLogger> logger);

    // Adds the trimmed class; a class is listed once, whatever its case (window classes are matched
    // ignoring case).
    AddOutcome add(const QString &windowClass);
    void remove(const QString &windowClass);

private:
    void persist();

    std::shared_ptr<const TerminalClassesRepository> repository_;
    std::shared_ptr<AppLogger> logger_;
};

} // namespace orvane
