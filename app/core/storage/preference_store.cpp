/*
 * Keeps booleans and texts as rows of one SQLite table, each tagged with its kind, over a named
 * connection belonging to the store. The constructor opens the file; when the file itself is at
 * fault it is set aside and the opening is tried once more. A store that could not be opened reads
 * as empty, while writes and removals throw. Getters go through readRow() and setters through
 * writeRow(), with no cache between them and the database.
 */
#include "core/storage/preference_store.h"

#include "core/storage/database_set_aside.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <iterator>

namespace orvane {

namespace {

constexpr auto kBoolKind = "bool";
constexpr auto kTextKind = "text";

// Qt keeps connections in one registry by name, and adding a name again replaces the earlier
// connection. Each store therefore takes a fresh number, starting with orvane-preferences-1; the
// atomic counter keeps names distinct across threads.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("orvane-preferences-%1").arg(++counter);
}

// SQLite's primary result codes that say the system around the file failed, not the file: the disk is
// full, the folder or file is read-only, another process holds a lock, memory ran out, the file could not
// be opened or read. Such a file is kept as it is; it opens again once the condition passes.
bool isSystemFailure(const QSqlError &error)
{
    constexpr int kPrimaryCodeMask = 0xff;
    constexpr int kSystemCodes[] = {3 /* PERM */,  5 /* BUSY */,      6 /* LOCKED */,
                                    7 /* NOMEM */, 8 /* READONLY */,  10 /* IOERR */,
                                    13 /* FULL */, 14 /* CANTOPEN */, 15 /* PROTOCOL */};
    bool numeric = false;
    // SQLite's extended codes carry the primary code in the low byte: 266, a failed read, masks to
    // 10, which is in the list. A code that is not a number leaves `numeric` false, so the file is
    // held at fault.
    const int code = error.nativeErrorCode().toInt(&numeric) & kPrimaryCodeMask;
    return numeric
        && std::find(std::begin(kSystemCodes), std::end(kSystemCodes), code) != std::end(kSystemCodes);
}

PreferenceStore::OpenFailure failureOf(const QSqlError &error)
{
    return {error.text(), !isSystemFailure(error)};
}

// Runs one statement; the failure when it fails.
std::optional<PreferenceStore::OpenFailure> exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return std::nullopt;
    return failureOf(query.lastError());
}

// SQLite's quick check; a file that is not a database at all fails it too.
std::optional<PreferenceStore::OpenFailure> integrityFailure(QSqlDatabase &db)
{
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next())
        return failureOf(check.lastError());
    if (const QString verdict = check.value(0).toString(); verdict != QLatin1String("ok"))
        return PreferenceStore::OpenFailure{verdict, true};
    return std::nullopt;
}

} // namespace

// The kind says how the value is to be read; the getters compare it before they convert.
struct PreferenceStore::Row
{
    QString kind;
    QVariant value;
};

PreferenceStore::PreferenceStore(QString path, std::shared_ptr<AppLogger> logger,
                                 std::shared_ptr<const Clock> clock)
    : path_(std::move(path))
    , connectionName_(nextConnectionName())
    , logger_(std::move(logger))
    , clock_(std::move(clock))
{
    // SQLite would take an empty name as a temporary database, and saves would seem to work and
    // then be lost. Returning here leaves the store without a connection.
    if (path_.isEmpty()) {
        logger_->error(
            QStringLiteral("Preferences: the application data folder is unknown; settings will not be "
                           "saved this session"));
        return;
    }
    // SQLite can create the file but not the folders above it.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    std::optional<OpenFailure> failure = openDatabase();
    if (!failure)
        return;
    // A locked or read-only file is not at fault and stays in place. Without a file at the path
    // there is nothing to move.
    if (failure->fileAtFault && QFile::exists(path_)) {
        setAsideUnreadableFile(failure->text);
        // If the move failed, this attempt meets the same file again and its failure is logged
        // below.
        failure = openDatabase();
        if (!failure)
            return;
    }
    logger_->error(
        QStringLiteral("Preferences: cannot open %1; settings will not be saved this session").arg(path_),
        failure->text);
}

PreferenceStore::~PreferenceStore()
{
    {
        // The handle lives in its own scope because removeDatabase() expects no QSqlDatabase still
        // using the connection. The `false` keeps the lookup from opening it.
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

std::optional<PreferenceStore::OpenFailure> PreferenceStore::openDatabase()
{
    // The second attempt finds the connection already registered by the first and reuses it.
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
        ? QSqlDatabase::database(connectionName_, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path_);
    if (!db.open())
        return failureOf(db.lastError());
    // Check before changing anything, so a file that is set aside keeps every byte it had.
    std::optional<OpenFailure> failure = integrityFailure(db);
    // Naming the columns tests the table's shape: one without `kind` fails with SQLite's general
    // error, code 1, which is not a system failure, so the file is set aside. A new file has no
    // table yet and skips this.
    if (!failure && db.tables().contains(QStringLiteral("preferences")))
        failure = exec(db, QStringLiteral("SELECT key, kind, value FROM preferences LIMIT 1"));
    // These run in order and stop at the first failure. WAL mode is stored in the file, but
    // `synchronous` belongs to the connection and must be set at each opening; FULL syncs the log
    // at each commit, so a finished write survives a power cut.
    for (const QString &statement :
         {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL"),
          QStringLiteral("CREATE TABLE IF NOT EXISTS preferences ("
                         "key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)")}) {
        if (!failure)
            failure = exec(db, statement);
    }
    if (failure) {
        // Closed before returning, so the constructor can move the file and open a new one on the
        // same connection.
        db.close();
        return failure;
    }
    open_ = true;
    return std::nullopt;
}

void PreferenceStore::setAsideUnreadableFile(const QString &reason)
{
    // The move runs while the message is being built, so the log line can tell where the file went
    // or that it stayed.
    logger_->error(QStringLiteral("Preferences: %1 is unreadable (%2); %3 and starting with empty settings")
                       .arg(path_, reason, moveUnreadableDatabaseAside(path_, clock_->wallNow())));
}

void PreferenceStore::requireOpen(const char *operation) const
{
    if (!open_)
        throw PreferenceStoreError(QStringLiteral("cannot %1: the preference store at %2 is not open")
                                       .arg(QLatin1String(operation), path_)
                                       .toStdString());
}

std::optional<PreferenceStore::Row> PreferenceStore::readRow(const QString &key) const
{
    // A closed store answers as if the key were absent, so reading does not throw for that reason.
    if (!open_)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    query.prepare(QStringLiteral("SELECT kind, value FROM preferences WHERE key = ?"));
    query.addBindValue(key);
    if (!query.exec())
        throw PreferenceStoreError(
            QStringLiteral("cannot read %1: %2").arg(key, query.lastError().text()).toStdString());
    if (!query.next())
        return std::nullopt;
    return Row{query.value(0).toString(), query.value(1)};
}

void PreferenceStore::writeRow(const QString &key, const char *kind, const QVariant &value)
{
    requireOpen("save a setting");
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    // The key is the primary key, so a second write replaces the whole row, kind included:
    // setText() on a key that held a boolean leaves a text.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?, ?, ?)"));
    query.addBindValue(key);
    query.addBindValue(QLatin1String(kind));
    query.addBindValue(value);
    if (!query.exec())
        throw PreferenceStoreError(
            QStringLiteral("cannot save %1: %2").arg(key, query.lastError().text()).toStdString());
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const auto row = readRow(key);
    if (!row)
        return std::nullopt;
    if (row->kind != QLatin1String(kBoolKind))
        throw PreferenceTypeError(
            QStringLiteral("preference %1 holds %2, not a boolean").arg(key, row->kind).toStdString());
    // setBool() writes 1 or 0; a different nonzero number would read as true.
    return row->value.toLongLong() != 0;
}

std::optional<QString> PreferenceStore::getText(const QString &key) const
{
    const auto row = readRow(key);
    if (!row)
        return std::nullopt;
    if (row->kind != QLatin1String(kTextKind))
        throw PreferenceTypeError(
            QStringLiteral("preference %1 holds %2, not text").arg(key, row->kind).toStdString());
    return row->value.toString();
}

bool PreferenceStore::contains(const QString &key) const
{
    // The kind is not looked at, so this can be true for a key whose getBool() or getText()
    // throws.
    return readRow(key).has_value();
}

void PreferenceStore::setBool(const QString &key, bool value)
{
    writeRow(key, kBoolKind, QVariant(value ? 1 : 0));
}

void PreferenceStore::setText(const QString &key, const QString &value)
{
    writeRow(key, kTextKind, QVariant(value));
}

void PreferenceStore::remove(const QString &key)
{
    requireOpen("remove a setting");
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    // Deleting an absent key matches no row and still succeeds, so callers need not check
    // contains() first.
    query.prepare(QStringLiteral("DELETE FROM preferences WHERE key = ?"));
    query.addBindValue(key);
    if (!query.exec())
        throw PreferenceStoreError(
            QStringLiteral("cannot remove %1: %2").arg(key, query.lastError().text()).toStdString());
}

} // namespace orvane
