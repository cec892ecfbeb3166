/*
 * Has flite write a WAV file, has sox convert it to headerless samples, and returns those bytes;
 * both files live in a temporary folder that is removed on return.
 */
#include "support/synthesised_speech.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace orvane::test {

QByteArray synthesiseSpeech(const QString &text, const QString &voice)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    const QString raw = dir.filePath(QStringLiteral("speech.raw"));
    if (QProcess::execute(
            QStringLiteral("flite"),
            {QStringLiteral("-voice"), voice, QStringLiteral("-t"), text, QStringLiteral("-o"), wav})
        != 0)
        return {};
    // Raw output carries no header, so the format is fixed by these options alone: one second is
    // 16000 samples of 2 bytes, or 32000 bytes.
    if (QProcess::execute(QStringLiteral("sox"),
                          {wav, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
                           QStringLiteral("16000"), QStringLiteral("-c"), QStringLiteral("1"),
                           QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-e"),
                           QStringLiteral("signed-integer"), QStringLiteral("-L"), raw})
        != 0)
        return {};
    QFile file(raw);
    // The bytes are read into memory before the folder is deleted.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace orvane::test
