#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <stdexcept>

namespace orvane::test {

// Counts the writes of one key that reach a preference store's SQLite file, through a trigger set up
// from a second connection, as another process would see them. Counting starts when it is made.
class StoreWriteCounter
{
public:
    StoreWriteCounter(const QString &storePath, const QString &key)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(storePath);
        if (!db.open())
            throw std::runtime_error("cannot open the store file");
        run(QStringLiteral("CREATE TABLE IF NOT EXISTS counted_writes (key TEXT)"));
        run(QStringLiteral("DELETE FROM counted_writes"));
        run(QStringLiteral(
                "CREATE TRIGGER IF NOT EXISTS count_write AFTER INSERT ON preferences WHEN NEW.key = "
                "'%1' BEGIN INSERT INTO counted_writes VALUES (NEW.key); END")
                .arg(key));
    }
    ~StoreWriteCounter()
    {
        QSqlDatabase::database(kConnection).close();
        QSqlDatabase::removeDatabase(kConnection);
    }
    StoreWriteCounter(const StoreWriteCounter &) = delete;
    StoreWriteCounter &operator=(const StoreWriteCounter &) = delete;

    int count() const
    {
        QSqlQuery query(QSqlDatabase::database(kConnection));
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM counted_writes")) || !query.next())
            throw std::runtime_error(query.lastError().text().toStdString());
        return query.value(0).toInt();
    }

private:
    static inline const QString kConnection = QStringLiteral("store-write-counter");

    static void run(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(kConnection));
        if (!query.exec(sql))
            throw std::runtime_error(query.lastError().text().toStdString());
    }
};

} // namespace orvane::test
