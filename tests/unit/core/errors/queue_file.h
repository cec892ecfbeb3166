#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace orvane::test {

// The queue's file as another program sees it: read and changed with a connection of its own, opened
// for each call, so the reporter's connection is never disturbed.
class QueueFile
{
public:
    explicit QueueFile(QString path)
        : path_(std::move(path))
    {
    }

    // The errors of the stored reports in the order a drain takes them; none while the table is not there.
    QStringList errors() const { return column(QStringLiteral("error")); }
    QStringList ids() const { return column(QStringLiteral("id")); }
    int retryCount(const QString &error) const
    {
        return query(QStringLiteral("SELECT retry_count FROM error_queue WHERE error = ?"), {error}).toInt();
    }
    QString contextOf(const QString &error) const
    {
        return query(QStringLiteral("SELECT context FROM error_queue WHERE error = ?"), {error}).toString();
    }
    QString stackTraceOf(const QString &error) const
    {
        return query(QStringLiteral("SELECT stack_trace FROM error_queue WHERE error = ?"), {error})
            .toString();
    }
    void setRetryCount(const QString &error, int count) const
    {
        query(QStringLiteral("UPDATE error_queue SET retry_count = ? WHERE error = ?"), {count, error});
    }
    void insert(const QString &id, const QString &error, const QVariant &context,
                const QVariant &deviceInfo) const
    {
        query(QStringLiteral("INSERT INTO error_queue (id, timestamp, error, context, device_info) "
                             "VALUES (?, '2026-01-01T00:00:00.000Z', ?, ?, ?)"),
              {id, error, context, deviceInfo});
    }

private:
    QStringList column(const QString &name) const
    {
        QStringList values;
        withDatabase([&](QSqlDatabase &db) {
            QSqlQuery select(db);
            select.exec(QStringLiteral("SELECT %1 FROM error_queue ORDER BY created_at, rowid").arg(name));
            while (select.next())
                values.append(select.value(0).toString());
        });
        return values;
    }

    QVariant query(const QString &sql, const QVariantList &values) const
    {
        QVariant first;
        withDatabase([&](QSqlDatabase &db) {
            QSqlQuery statement(db);
            statement.prepare(sql);
            for (const QVariant &value : values)
                statement.addBindValue(value);
            if (!statement.exec())
                throw std::runtime_error("cannot use the queue file");
            if (statement.next())
                first = statement.value(0);
        });
        return first;
    }

    template<typename Use>
    void withDatabase(Use use) const
    {
        const QString name = QStringLiteral("queue-file-inspection");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path_);
            if (!db.open())
                throw std::runtime_error("cannot open the queue file");
            use(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QString path_;
};

} // namespace orvane::test
