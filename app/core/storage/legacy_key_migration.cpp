#include "core/storage/legacy_key_migration.h"

#include "core/storage/undecodable_data_error.h"

namespace orvane {

LegacyKeyMigration::LegacyKeyMigration(PreferenceStore &store, const UnreadableTextKeeper &keeper)
    : store_(store)
    , keeper_(keeper)
{
}

QString LegacyKeyMigration::checkFailure(const Rule &rule, const QString &text)
{
    if (!rule.check)
        return {};
    try {
        rule.check(text);
        return {};
    } catch (const UndecodableDataError &error) {
        return QString::fromUtf8(error.what());
    }
}

void LegacyKeyMigration::run(const Rule &rule) const
{
    if (!store_.contains(rule.legacyKey))
        return;
    const QString legacyText = store_.getText(rule.legacyKey).value_or(QString());

    if (store_.contains(rule.currentKey)) {
        if (rule.whenBothExist == WhenBothExist::leaveBoth)
            return;
        // The legacy list is normally a stale copy of the current one; only one nobody could read any
        // more is worth keeping, since it may be the only copy of what it held.
        if (const QString failure = checkFailure(rule, legacyText);
            !legacyText.isEmpty() && !failure.isEmpty())
            keeper_.moveAside(rule.legacyKey, legacyText, failure);
        else
            store_.remove(rule.legacyKey);
        return;
    }

    if (legacyText.isEmpty()) {
        store_.remove(rule.legacyKey);
        return;
    }
    if (const QString failure = checkFailure(rule, legacyText); !failure.isEmpty()) {
        if (rule.whenCheckFails == WhenCheckFails::dropLegacy)
            keeper_.moveAside(rule.legacyKey, legacyText, failure);
        return;
    }
    // Copied before the legacy key goes, so a kill between the two leaves the list under both keys,
    // never under neither.
    store_.setText(rule.currentKey, legacyText);
    store_.remove(rule.legacyKey);
}

} // namespace orvane
