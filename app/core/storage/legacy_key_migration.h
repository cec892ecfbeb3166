#pragma once

#include "core/storage/preference_store.h"
#include "core/storage/unreadable_text_keeper.h"

#include <functional>

namespace orvane {

// Moves a store's list from its key of an older version ("brisaline_...") to its current key
// ("orvane_..."), once, the first time the store loads. The stores differ in what they check and in what
// they do when both keys exist, so each gives its own rule. A legacy text that the rule drops without
// copying, and that does not decode, is kept aside first (UnreadableTextKeeper), never destroyed.
class LegacyKeyMigration
{
public:
    // Throws UndecodableDataError when the text is not what the store can use.
    using Check = std::function<void(const QString &text)>;

    enum class WhenBothExist {
        removeLegacy, // the current list wins; the legacy key goes
        leaveBoth, // nothing is done
    };
    enum class WhenCheckFails {
        leaveBoth, // both keys stay as they are
        dropLegacy, // the legacy key goes, its text kept aside
    };

    struct Rule
    {
        QString legacyKey{};
        QString currentKey{};
        WhenBothExist whenBothExist{};
        // Empty: any non-empty legacy text is copied unchecked.
        Check check{};
        WhenCheckFails whenCheckFails{};
    };

    LegacyKeyMigration(PreferenceStore &store, const UnreadableTextKeeper &keeper);

    void run(const Rule &rule) const;

private:
    // The reason `text` fails the rule's check, or an empty text when it passes.
    static QString checkFailure(const Rule &rule, const QString &text);

    PreferenceStore &store_;
    const UnreadableTextKeeper &keeper_;
};

} // namespace orvane
