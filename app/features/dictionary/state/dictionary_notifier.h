#pragma once

#include "core/logging/app_logger.h"
#include "core/providers/state_notifier.h"
#include "features/dictionary/data/dictionary_repository.h"
#include "features/dictionary/state/dictionary_state.h"

#include <memory>

namespace orvane {

// The observable custom vocabulary that the dictionary screen edits and the dictation session sends as
// recognition keywords. Operations update the state, then save the whole list, synchronously; a failed
// save is logged and kept in `error`, and the change stays in memory.
class DictionaryNotifier final : public StateNotifier<DictionaryState>
{
public:
    // Loads the stored terms before returning.
    DictionaryNotifier(std::shared_ptr<const DictionaryRepository> repository,
                       std::shared_ptr<AppLogger> logger);

    // False when the trimmed term is empty, breaks DictionaryState::kTermRule, is already listed (exact
    // comparison) or the list is full.
    bool addTerm(const QString &term);
    void removeTerm(const QString &term);

private:
    void _persist();
    void _loadTerms();

    std::shared_ptr<const DictionaryRepository> repository_;
    std::shared_ptr<AppLogger> logger_;
};

} // namespace orvane
