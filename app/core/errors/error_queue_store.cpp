/*
 * Keeps error reports in a one-table SQLite file until they are removed or have failed too often.
 * Each operation that touches rows first calls ensureOpen, which opens and checks the file and,
 * when that fails, moves an existing file aside and tries once more. The connection is not held as
 * a member but looked up by name in Qt's registry. SQL statements go through run, which turns a
 * failure into an ErrorQueueError.
 */
#include "core/errors/error_queue_store.h"

#include "core/errors/error_queue_error.h"
#include "core/storage/database_set_aside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <utility>

namespace orvane {

namespace {

constexpr int kSchemaVersion = 1;

// The columns of "error_queue" in order, with their declared types; a table that differs is another
// program's (or another version's) and is not written to.
const QList<QPair<QString, QString>> &expectedColumns()
{
    static const QList<QPair<QString, QString>> columns{
        {QStringLiteral("id"), QStringLiteral("TEXT")},
        {QStringLiteral("timestamp"), QStringLiteral("TEXT")},
        {QStringLiteral("error"), QStringLiteral("TEXT")},
        {QStringLiteral("stack_trace"), QStringLiteral("TEXT")},
        {QStringLiteral("context"), QStringLiteral("TEXT")},
        {QStringLiteral("device_info"), QStringLiteral("TEXT")},
        {QStringLiteral("retry_count"), QStringLiteral("INTEGER")},
        {QStringLiteral("created_at"), QStringLiteral("TEXT")},
    };
    return columns;
}

QString nextConnectionName()
{
    // Qt registers connections by name for the whole process, and adding a name twice replaces the
    // first connection. The atomic counter keeps names distinct even when stores are created on
    // different threads.
    static std::atomic<int> counter{0};
    return QStringLiteral("orvane-error-queue-%1").arg(++counter);
}

QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw ErrorQueueError(QStringLiteral("%1: %2").arg(sql, query.lastError().text()).toStdString());
    // The query has been executed but stands before its first row, so callers must call next()
    // before reading a value.
    return query;
}

// Checks the file before anything is written to it, so a file that is set aside keeps every byte.
// Throws with the reason when it is not a usable queue.
void checkUsable(QSqlDatabase &db)
{
    // SQLite reads a file lazily, so one that is not a database can pass open() and fail only
    // here, inside run. A sound database gives the single row "ok".
    QSqlQuery check = run(db, QStringLiteral("PRAGMA quick_check"));
    if (!check.next() || check.value(0).toString() != QLatin1String("ok"))
        throw ErrorQueueError("the integrity check failed");
    const QStringList tables = db.tables();
    if (tables.isEmpty())
        return; // a new file
    // user_version is 0 until a program sets it, so a file with tables but no version of its own
    // is refused here as well.
    QSqlQuery version = run(db, QStringLiteral("PRAGMA user_version"));
    if (!version.next() || version.value(0).toInt() != kSchemaVersion || tables.size() != 1
        || !tables.contains(QStringLiteral("error_queue")))
        throw ErrorQueueError("it holds another schema");
    // table_info gives one row per column in declared order, with the name in field 1 and the type
    // in field 2. The comparison therefore covers order, names and types, but not constraints such
    // as NOT NULL.
    QSqlQuery info = run(db, QStringLiteral("PRAGMA table_info(error_queue)"));
    QList<QPair<QString, QString>> columns;
    while (info.next())
        columns.append({info.value(1).toString(), info.value(2).toString().toUpper()});
    if (columns != expectedColumns())
        throw ErrorQueueError("its table has other columns");
}

// One mark per value for an IN list: 3 gives "?,?,?".
QString placeholders(qsizetype count)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QLatin1Char(','));
}

QVariant textOrNull(const std::optional<QString> &text)
{
    // An absent text is bound as a typed null, stored as SQL NULL, which optionalText reads back
    // as absent.
    return text ? QVariant(*text) : QVariant(QMetaType::fromType<QString>());
}

std::optional<QString> optionalText(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

ErrorQueueStore::ErrorQueueStore(QString path, std::shared_ptr<const Clock> clock)
    : path_(std::move(path))
    , connectionName_(nextConnectionName())
    , clock_(std::move(clock))
{
}

ErrorQueueStore::~ErrorQueueStore()
{
    close();
}

void ErrorQueueStore::close()
{
    if (QSqlDatabase::contains(connectionName_)) {
        {
            // The inner scope destroys this handle before removeDatabase, which needs that no
            // handle to the connection remains. Passing false keeps the lookup from opening a
            // closed connection.
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    }
    // Makes the next operation go through the whole opening again.
    open_ = false;
}

QStringList ErrorQueueStore::takeNotices()
{
    const QMutexLocker lock(&noticesMutex_);
    // Takes the list and empties it under one lock, so each notice is handed out once even if
    // another is being added.
    return std::exchange(notices_, {});
}

void ErrorQueueStore::ensureOpen()
{
    if (open_)
        return;
    if (path_.isEmpty())
        throw ErrorQueueError("the application data folder is unknown");
    // SQLite creates a missing file but not the folder it belongs in.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QString failure = openDatabase();
    // Without a file there is nothing to move, for example when the folder could not be created.
    // The second attempt normally starts a new file; if it fails too, the error is thrown rather
    // than setting a file aside again.
    if (!failure.isEmpty() && QFile::exists(path_)) {
        setAside(failure);
        failure = openDatabase();
    }
    if (!failure.isEmpty())
        throw ErrorQueueError(QStringLiteral("cannot open %1: %2").arg(path_, failure).toStdString());
}

QString ErrorQueueStore::openDatabase()
{
    // A failed attempt leaves its connection registered, so it is removed here before the same
    // name is added again.
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path_);
    if (!db.open())
        return db.lastError().text();
    try {
        checkUsable(db);
        // WAL with full sync: a report is on disk when its insert returns, and a kill mid-drain leaves
        // every row that was not yet deleted.
        run(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        run(db, QStringLiteral("PRAGMA synchronous=FULL"));
        run(db,
            QStringLiteral("CREATE TABLE IF NOT EXISTS error_queue ("
                           "id TEXT PRIMARY KEY, "
                           "timestamp TEXT NOT NULL, "
                           "error TEXT NOT NULL, "
                           "stack_trace TEXT, "
                           "context TEXT, "
                           "device_info TEXT, "
                           "retry_count INTEGER NOT NULL DEFAULT 0, "
                           "created_at TEXT NOT NULL DEFAULT (datetime('now')))"));
        run(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    } catch (const ErrorQueueError &error) {
        db.close();
        return QString::fromUtf8(error.what());
    }
    // Set only after every check and statement has succeeded, so a partly prepared connection
    // never counts as open.
    open_ = true;
    return {};
}

void ErrorQueueStore::setAside(const QString &reason)
{
    // The connection has to let go of the file before it is moved, or SQLite would go on using it
    // under its new name.
    close();
    const QString outcome = moveUnreadableDatabaseAside(path_, clock_->wallNow());
    // Locked only for the append, so takeNotices on another thread does not wait for the file to
    // be moved.
    const QMutexLocker lock(&noticesMutex_);
    notices_.append(QStringLiteral("Error queue: %1 is unreadable (%2); %3 and starting an empty queue")
                        .arg(path_, reason, outcome));
}

void ErrorQueueStore::insert(const ErrorReport &report)
{
    ensureOpen();
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // retry_count and created_at are left to their defaults, 0 and the current time. Replacing a
    // row with the same id therefore resets its retries and gives it a new place in the queue.
    run(db,
        QStringLiteral("INSERT OR REPLACE INTO error_queue "
                       "(id, timestamp, error, stack_trace, context, device_info) VALUES (?, ?, ?, ?, ?, ?)"),
        {report.id, report.timestamp, report.error, textOrNull(report.stackTrace), textOrNull(report.context),
         textOrNull(report.deviceInfo)});
}

QList<ErrorReport> ErrorQueueStore::oldest()
{
    ensureOpen();
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // created_at has whole seconds; the row id keeps insertion order within one second.
    QSqlQuery query = run(db,
                          QStringLiteral("SELECT id, timestamp, error, stack_trace, context, device_info "
                                         "FROM error_queue ORDER BY created_at ASC, rowid ASC LIMIT %1")
                              .arg(kBatchSize));
    QList<ErrorReport> reports;
    while (query.next())
        reports.append({
            .id = query.value(0).toString(),
            .timestamp = query.value(1).toString(),
            .error = query.value(2).toString(),
            .stackTrace = optionalText(query.value(3)),
            .context = optionalText(query.value(4)),
            .deviceInfo = optionalText(query.value(5)),
        });
    return reports;
}

void ErrorQueueStore::execIds(const QString &statement, const QStringList &ids)
{
    // With no ids there is nothing to change, so the file is not even opened.
    if (ids.isEmpty())
        return;
    ensureOpen();
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QVariantList values;
    values.reserve(ids.size());
    for (const QString &id : ids)
        values.append(id);
    // Two ids turn "IN (%1)" into "IN (?,?)". The ids themselves are bound as values, so their
    // text is never parsed as SQL.
    run(db, statement.arg(placeholders(ids.size())), values);
}

void ErrorQueueStore::remove(const QStringList &ids)
{
    execIds(QStringLiteral("DELETE FROM error_queue WHERE id IN (%1)"), ids);
}

void ErrorQueueStore::incrementRetry(const QStringList &ids)
{
    execIds(QStringLiteral("UPDATE error_queue SET retry_count = retry_count + 1 WHERE id IN (%1)"), ids);
}

void ErrorQueueStore::pruneStale()
{
    ensureOpen();
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // With a limit of 10, a report at 9 retries stays and is deleted by the first prune after
    // incrementRetry brings it to 10.
    run(db, QStringLiteral("DELETE FROM error_queue WHERE retry_count >= ?"), {kMaxRetries});
}

} // namespace orvane
