/*
 * Moves a text to a fresh timestamped key in the same PreferenceStore: freeAsideKey() picks the
 * name, then moveAside() copies, logs and removes the original. The copy comes first, so a write
 * that throws leaves the original in place.
 */
#include "core/storage/unreadable_text_keeper.h"

namespace orvane {

UnreadableTextKeeper::UnreadableTextKeeper(std::shared_ptr<PreferenceStore> store,
                                           std::shared_ptr<AppLogger> logger,
                                           std::shared_ptr<const Clock> clock)
    : store_(std::move(store))
    , logger_(std::move(logger))
    , clock_(std::move(clock))
{
}

QString UnreadableTextKeeper::freeAsideKey(const QString &key) const
{
    const QString base = key + QStringLiteral("_unreadable_")
        + toDateTime(clock_->wallNow()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = base;
    // Two moves of one key within the same second share a base: the first gets base itself, the
    // second base_2, the third base_3.
    for (int suffix = 2; store_->contains(candidate); ++suffix)
        candidate = base + QLatin1Char('_') + QString::number(suffix);
    return candidate;
}

QString UnreadableTextKeeper::moveAside(const QString &key, const QString &text, const QString &reason) const
{
    const QString asideKey = freeAsideKey(key);
    store_->setText(asideKey, text);
    logger_->warning(QStringLiteral("Preferences: the text under %1 cannot be read (%2); kept it as %3")
                         .arg(key, reason, asideKey));
    store_->remove(key);
    return asideKey;
}

} // namespace orvane
