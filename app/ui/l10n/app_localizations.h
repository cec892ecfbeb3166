#pragma once

#include "ui/l10n/app_text.h"

#include <QList>
#include <QLocale>
#include <QString>

namespace orvane {

// The texts of every screen. English is the only language the application offers, whatever the system's:
// `of()` is the English table. Numbers are written in plain decimals, without grouping.
class AppLocalizations
{
public:
    virtual ~AppLocalizations() = default;

    // The table of the application's one language.
    static const AppLocalizations &of();
    // The table for a language code ("en", or a deprecated form of it); any other code is a programming
    // error and throws std::invalid_argument.
    static const AppLocalizations &forLanguage(const QString &code);
    static QList<QLocale> supportedLocales();

    virtual QString text(AppText key) const = 0;

    virtual QString noteSaved(const QString &path) const = 0;
    virtual QString presetDeleteConfirm(const QString &name) const = 0;
    virtual QString snippetDeleteConfirm(const QString &trigger) const = 0;
    virtual QString snippetCount(int count, int maximum) const = 0;
    virtual QString dictionaryTermCount(int count, int maximum) const = 0;
    // The accessible name of the button that takes a class off the user's terminal list.
    virtual QString removeTerminalClass(const QString &windowClass) const = 0;
    virtual QString terminalClassTooLong(int maximum) const = 0;
    virtual QString terminalClassesFull(int maximum) const = 0;
    virtual QString historyCount(int count) const = 0;
    virtual QString historyWordCount(int count) const = 0;
    virtual QString minutesAgo(int minutes) const = 0;
    virtual QString hoursAgo(int hours) const = 0;
    virtual QString daysAgo(int days) const = 0;
    virtual QString hotkeyHint(const QString &hotkey) const = 0;
    // The main window's line naming the recognition engine in use.
    virtual QString speechRecognitionEngine(const QString &engine) const = 0;
    virtual QString updateNewVersion(const QString &version) const = 0;
    virtual QString fnKeyConflictMessage(const QString &currentSetting) const = 0;
    virtual QString engineInUse(const QString &engineName) const = 0;
    // The accessible names of the close icons on a snippet's and a dictionary term's card.
    virtual QString deleteSnippetNamed(const QString &trigger) const = 0;
    virtual QString removeTerm(const QString &term) const = 0;
    virtual QString entryTooLong(int maximum) const = 0;
    // A desktop shortcut's line: the hotkey and the command it runs ("Super+Shift+A: orvane toggle ai").
    virtual QString hotkeyRuns(const QString &hotkey, const QString &command) const = 0;
    // A desktop shortcut's line for a desktop that runs one command on the press and one on the release.
    virtual QString hotkeyPressAndReleaseRun(const QString &hotkey, const QString &pressCommand,
                                             const QString &releaseCommand) const = 0;
};

// The words of a fixed text in the application's language: `AppLocalizations::of().text(key)`.
inline QString appText(AppText key)
{
    return AppLocalizations::of().text(key);
}

} // namespace orvane
