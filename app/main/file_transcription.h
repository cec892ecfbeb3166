#pragma once

#include <QCoroTask>
#include <QString>

class QCoreApplication;

namespace orvane {

class ProviderContainer;

// `orvane transcribe FILE.wav`: the text that the recognizer dictation would use hears in a WAV file.
class FileTranscription
{
public:
    struct Outcome
    {
        QString text{};
        // Why there is no text, for the person who asked; empty on success.
        QString error{};
    };

    // Reads the file, streams it to the container's recognizer with the user's dictionary and collects its
    // final results.
    static QCoro::Task<Outcome> transcribe(ProviderContainer &container, QString path);

    // The whole command, on `application`'s event loop: prints the text on standard output, or the
    // failure on standard error, and returns the exit status (0 on success). Nothing is logged to the
    // log file; the recognizer's warnings go to standard error.
    static int run(QCoreApplication &application, const QString &path);
};

} // namespace orvane
