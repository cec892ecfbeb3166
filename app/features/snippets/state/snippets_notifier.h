#pragma once

#include "core/logging/app_logger.h"
#include "core/providers/state_notifier.h"
#include "core/utils/clock.h"
#include "features/snippets/data/snippets_repository.h"
#include "features/snippets/state/snippets_state.h"

#include <memory>

namespace orvane {

// The observable list of snippets that the snippets screen edits and the dictation session expands.
// Every operation updates the state first and then saves the whole list; all are synchronous and done
// when they return. A failed save is logged and kept in `error`, and the change stays in memory.
class SnippetsNotifier final : public StateNotifier<SnippetsState>
{
public:
    // Loads the stored list before returning, so the first dictation already sees the user's snippets.
    SnippetsNotifier(std::shared_ptr<const SnippetsRepository> repository, std::shared_ptr<AppLogger> logger,
                     std::shared_ptr<const Clock> clock);

    // False when the trimmed trigger or content is empty or breaks its rule (SnippetsState), the list is
    // full, or the trigger is taken (ignoring case).
    bool addSnippet(const QString &trigger, const QString &content);
    // False when the trimmed trigger or content is empty or breaks its rule, or another snippet has the
    // trigger (ignoring case). An unknown id changes nothing, yet the list is saved and the answer is true.
    bool updateSnippet(const QString &id, const QString &trigger, const QString &content);
    void removeSnippet(const QString &id);

private:
    static bool acceptable(const QString &trigger, const QString &content);
    bool triggerTaken(const QString &trigger, const QString &exceptId) const;
    void _persist();
    void _loadSnippets();

    std::shared_ptr<const SnippetsRepository> repository_;
    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<const Clock> clock_;
};

} // namespace orvane
