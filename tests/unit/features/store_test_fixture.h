#pragma once

#include "core/providers/core_providers.h"
#include "core/storage/preference_store.h"
#include "core/utils/iso_timestamp.h"
#include "support/fake_clock.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace orvane::test {

// A real preference store in a temporary folder, a clock that stands still until moved, and a logger
// that keeps every line: what every store test starts from.
class StoreTestFixture : public testing::Test
{
protected:
    static Clock::WallTime localTime(const QString &iso) { return parseIsoTimestamp(iso).value(); }

    std::shared_ptr<PreferenceStore> openStore() const
    {
        return std::make_shared<PreferenceStore>(dir_.path() + QStringLiteral("/preferences.sqlite"), logger_,
                                                 clock_);
    }

    // Where UnreadableTextKeeper puts the text of `key` at the clock's current time.
    QString asideKey(const QString &key) const
    {
        return key + QStringLiteral("_unreadable_")
            + toDateTime(clock_->wallNow()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    }

    QStringList warnings() const { return logger_->withLevel(QStringLiteral("WARN")); }
    QStringList errors() const { return logger_->withLevel(QStringLiteral("ERROR")); }
    QStringList infos() const { return logger_->withLevel(QStringLiteral("INFO")); }

    // A container whose stores use this fixture's preference store, logger and clock.
    std::vector<ProviderOverride> overrides() const
    {
        return {preferenceStoreProvider.overrideWithValue(store_), loggerProvider.overrideWithValue(logger_),
                clockProvider.overrideWithValue(clock_)};
    }

    // One case of a store's legacy-key migration: what is stored before a load and what must be after it.
    struct MigrationCase
    {
        const char *what;
        std::optional<QString> legacyText;
        std::optional<QString> currentText;
        // What the load returned, as the test's summary of the list names it.
        QStringList loaded;
        // Whether the legacy text now stands, unchanged, under the current key.
        bool copied;
        std::optional<QString> legacyAfter;
        // What UnreadableTextKeeper holds for `asideOf`.
        std::optional<QString> keptAside;
    };

    // Runs each case on a store holding only what the case gives; a case that gives neither text goes on
    // from what the previous one left.
    void checkMigration(const QString &key, const QString &legacyKey, const QString &asideOf,
                        const std::vector<MigrationCase> &cases,
                        const std::function<QStringList()> &load) const
    {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            if (c.legacyText || c.currentText) {
                for (const auto &stale : {key, legacyKey, asideKey(asideOf)})
                    store_->remove(stale);
            }
            if (c.legacyText)
                store_->setText(legacyKey, *c.legacyText);
            if (c.currentText)
                store_->setText(key, *c.currentText);

            EXPECT_EQ(load(), c.loaded);
            EXPECT_EQ(store_->getText(legacyKey), c.legacyAfter);
            EXPECT_EQ(store_->getText(asideKey(asideOf)), c.keptAside);
            if (c.copied) {
                EXPECT_EQ(store_->getText(key), c.legacyText);
            }
        }
    }

    // Makes every write of `key` fail inside SQLite, as a full disk would, until allowWrites().
    void failWritesOf(const QString &key) const
    {
        runSql(QStringLiteral("CREATE TRIGGER refuse_write BEFORE INSERT ON preferences WHEN NEW.key = '%1' "
                              "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                   .arg(key));
    }
    void allowWrites() const { runSql(QStringLiteral("DROP TRIGGER IF EXISTS refuse_write")); }

    QTemporaryDir dir_;
    std::shared_ptr<RecordingLogger> logger_ = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeClock> clock_
        = std::make_shared<FakeClock>(localTime(QStringLiteral("2025-03-07T09:05:30.250")));
    std::shared_ptr<PreferenceStore> store_ = openStore();

private:
    // A second connection to the same file, as another process would have.
    void runSql(const QString &sql) const
    {
        const QString name = QStringLiteral("store-test-saboteur");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(store_->path());
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

} // namespace orvane::test
