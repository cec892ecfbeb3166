#pragma once

#include "core/providers/provider_container.h"
#include "support/recording_logger.h"

#include <QString>

#include <memory>
#include <vector>

namespace orvane::test {

// The sentence the desktop tests dictate; "questions" and "budget" are the words they look for, which
// the offline recognizer hears reliably in flite's voice.
inline const QString kSpokenSentence
    = QStringLiteral("Let me know if you have any questions about the budget.");

// The whole text of the file at `path`; empty when there is none.
QString readText(const QString &path);

// `sentence` spoken by flite into a WAV at `path`; false when flite failed.
bool speakToFile(const QString &sentence, const QString &path);

// Plays the WAV at `path` into the virtual microphone of scripts/with-test-env in real time (with the
// silence test-mic-play puts around it), keeping the event loop turning meanwhile; false when playing
// failed.
bool playIntoMicrophone(const QString &path);

// Waits until the app logging to `log` has its offline recognizer loaded (its start-up's last step);
// false when that takes more than a minute.
bool waitForOfflineRecognizer(const RecordingLogger &log);

// The overrides that give the app the data folder `dataDir`, the log `log`, and no recognition or
// language-model service: it then recognises speech with its offline recognizer.
std::vector<ProviderOverride> offlineAppOverrides(const QString &dataDir,
                                                  std::shared_ptr<RecordingLogger> log);

} // namespace orvane::test
