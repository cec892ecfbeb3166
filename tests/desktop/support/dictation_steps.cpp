/*
 * Makes speech, plays it and waits for its effects. A sentence becomes a WAV file through
 * speakToFile, and playIntoMicrophone then feeds that file to the recognizer, which must have
 * finished loading first, as waitForOfflineRecognizer sees from the log. Failures and timeouts
 * come back as false, not as test failures.
 */
#include "dictation_steps.h"

#include "core/providers/core_providers.h"
#include "support/event_loop.h"

#include <QFile>
#include <QProcess>

namespace orvane::test {

using namespace std::chrono_literals;

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool speakToFile(const QString &sentence, const QString &path)
{
    // Blocks until flite exits. A flite that cannot be started gives -2, so a missing program also
    // returns false.
    return QProcess::execute(QStringLiteral("flite"),
                             {QStringLiteral("-voice"), QStringLiteral("rms"), QStringLiteral("-t"), sentence,
                              QStringLiteral("-o"), path})
        == 0;
}

bool playIntoMicrophone(const QString &path)
{
    QProcess player;
    player.start(QStringLiteral(ORVANE_SOURCE_DIR "/scripts/test-mic-play"), {path});
    // The checks run in order, so the exit code is read only after the player has stopped; a crash
    // fails even with code 0.
    return player.waitForStarted(5000)
        && waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30s)
        && player.exitStatus() == QProcess::NormalExit && player.exitCode() == 0;
}

bool waitForOfflineRecognizer(const RecordingLogger &log)
{
    return waitUntil(
        [&] { return !log.entries.filter(QStringLiteral("STT: offline recognizer loaded")).isEmpty(); }, 60s);
}

std::vector<ProviderOverride> offlineAppOverrides(const QString &dataDir,
                                                  std::shared_ptr<RecordingLogger> log)
{
    const auto empty = std::make_shared<QString>();
    return {
        appDataDirProvider.overrideWithValue(std::make_shared<QString>(dataDir)),
        loggerProvider.overrideWithValue(std::move(log)),
        workerUrlProvider.overrideWithValue(empty),
        deepgramApiKeyProvider.overrideWithValue(empty),
        llmApiKeyProvider.overrideWithValue(empty),
    };
}

} // namespace orvane::test
