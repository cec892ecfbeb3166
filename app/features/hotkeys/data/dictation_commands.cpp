#include "features/hotkeys/data/dictation_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace orvane {

namespace {

const QString kProgramName = QStringLiteral("orvane");

// A path the shell reads as one word as it is; any other is put in single quotes (a quote inside
// closes, escapes itself and reopens), so no character of it is taken for shell syntax.
QString shellWord(const QString &path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+@%:=,-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool isSameFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

DictationCommands::DictationCommands(QString program)
    : program_(std::move(program))
{
}

DictationCommands DictationCommands::forProgram(const QString &runningProgram, const QStringList &searchPaths)
{
    const QString found = QStandardPaths::findExecutable(kProgramName, searchPaths);
    if (!found.isEmpty() && isSameFile(found, runningProgram))
        return DictationCommands(kProgramName);
    return DictationCommands(shellWord(QFileInfo(runningProgram).absoluteFilePath()));
}

DictationCommands DictationCommands::forThisProcess()
{
    const QString path = qEnvironmentVariable("PATH");
    return forProgram(QCoreApplication::applicationFilePath(),
                      path.split(QDir::listSeparator(), Qt::SkipEmptyParts));
}

QString DictationCommands::start(DictationMode mode) const
{
    return program_ + QStringLiteral(" start ") + commandLineName(mode);
}

QString DictationCommands::stop() const
{
    return program_ + QStringLiteral(" stop");
}

QString DictationCommands::toggle(DictationMode mode) const
{
    return program_ + QStringLiteral(" toggle ") + commandLineName(mode);
}

} // namespace orvane
