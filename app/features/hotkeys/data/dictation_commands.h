#pragma once

#include "core/models/dictation_mode.h"

#include <QString>
#include <QStringList>

namespace orvane {

// The command lines that drive a dictation from outside the window, as a desktop's key binding runs
// them through the shell: `orvane start ai`, `orvane stop`, `orvane toggle note`.
class DictationCommands
{
public:
    // `program` as the shell reads it: a bare name found on PATH, or a path quoted where it needs it.
    explicit DictationCommands(QString program);

    // The commands of the program running at `runningProgram` (an absolute path): named "orvane" when
    // the first "orvane" found in `searchPaths` is that same file, else by its absolute path, so a line
    // pasted into a configuration reaches this program (a build run from its tree, say).
    static DictationCommands forProgram(const QString &runningProgram, const QStringList &searchPaths);
    // The commands of this process, looked up on its PATH.
    static DictationCommands forThisProcess();

    const QString &program() const { return program_; }
    QString start(DictationMode mode) const;
    QString stop() const;
    QString toggle(DictationMode mode) const;

private:
    QString program_;
};

} // namespace orvane
