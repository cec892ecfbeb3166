/*
 * Declares the English wording behind the AppLocalizations interface. Fixed texts go through one
 * keyed lookup, while a sentence that carries a name, count or limit has a method of its own that
 * takes the value. Every method is marked override, so a signature changed only in the base stops
 * this class from compiling.
 */
#pragma once

#include "ui/l10n/app_localizations.h"

namespace orvane {

class AppLocalizationsEn final : public AppLocalizations
{
public:
    QString text(AppText key) const override;

    QString noteSaved(const QString &path) const override;
    QString presetDeleteConfirm(const QString &name) const override;
    QString snippetDeleteConfirm(const QString &trigger) const override;
    QString snippetCount(int count, int maximum) const override;
    QString dictionaryTermCount(int count, int maximum) const override;
    QString removeTerminalClass(const QString &windowClass) const override;
    QString terminalClassTooLong(int maximum) const override;
    QString terminalClassesFull(int maximum) const override;
    QString historyCount(int count) const override;
    QString historyWordCount(int count) const override;
    // Takes whole units, already rounded down: relativeTime() turns 330 seconds into 5 here and
    // passes 1 to 59 minutes, 1 to 23 hours or 1 to 6 days.
    QString minutesAgo(int minutes) const override;
    QString hoursAgo(int hours) const override;
    QString daysAgo(int days) const override;
    QString hotkeyHint(const QString &hotkey) const override;
    QString speechRecognitionEngine(const QString &engine) const override;
    QString updateNewVersion(const QString &version) const override;
    QString fnKeyConflictMessage(const QString &currentSetting) const override;
    QString engineInUse(const QString &engineName) const override;
    QString deleteSnippetNamed(const QString &trigger) const override;
    QString removeTerm(const QString &term) const override;
    // `maximum` is the limit of the rule that was broken, not the length of the text.
    QString entryTooLong(int maximum) const override;
    QString hotkeyRuns(const QString &hotkey, const QString &command) const override;
    QString hotkeyPressAndReleaseRun(const QString &hotkey, const QString &pressCommand,
                                     const QString &releaseCommand) const override;
};

} // namespace orvane
