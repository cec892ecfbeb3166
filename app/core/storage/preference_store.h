#pragma once

#include "core/logging/app_logger.h"
#include "core/settings/setting.h"
#include "core/utils/clock.h"

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace orvane {

// The stored value has the other type than the one asked for.
class PreferenceTypeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The store could not read or write (disk full, folder not writable, database unusable).
class PreferenceStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Typed key-value settings in one SQLite file. Every write is committed (WAL, full sync) before the
// call returns, so it survives a crash or kill of the app right after. A file that is not a readable
// preference database is moved aside under a timestamped name and a fresh store is started.
class PreferenceStore
{
public:
    PreferenceStore(QString path, std::shared_ptr<AppLogger> logger, std::shared_ptr<const Clock> clock);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore &) = delete;
    PreferenceStore &operator=(const PreferenceStore &) = delete;

    // Absent when the key is not stored; PreferenceTypeError when it holds the other type.
    std::optional<bool> getBool(const QString &key) const;
    std::optional<QString> getText(const QString &key) const;
    bool contains(const QString &key) const;

    void setBool(const QString &key, bool value);
    void setText(const QString &key, const QString &value);
    void remove(const QString &key);

    // A registered setting, or its default while it is not stored; PreferenceTypeError when it holds the
    // other type.
    bool value(const Setting<bool> &setting) const
    {
        return getBool(setting.key).value_or(setting.defaultValue);
    }
    QString value(const Setting<QString> &setting) const
    {
        return getText(setting.key).value_or(setting.defaultValue);
    }
    void setValue(const Setting<bool> &setting, bool value) { setBool(setting.key, value); }
    void setValue(const Setting<QString> &setting, const QString &value) { setText(setting.key, value); }

    const QString &path() const { return path_; }

    // Why the database could not be opened, and whether the file itself is at fault (not a database,
    // damaged, another schema) rather than the system around it (disk full, read-only, locked): only a
    // file at fault is set aside, so a passing condition never costs the user their settings.
    struct OpenFailure
    {
        QString text;
        bool fileAtFault = false;
    };

private:
    struct Row;
    // Absent when the database is open and usable, else what went wrong.
    std::optional<OpenFailure> openDatabase();
    void setAsideUnreadableFile(const QString &reason);
    std::optional<Row> readRow(const QString &key) const;
    void writeRow(const QString &key, const char *kind, const QVariant &value);
    void requireOpen(const char *operation) const;

    QString path_;
    QString connectionName_;
    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<const Clock> clock_;
    bool open_ = false;
};

} // namespace orvane
