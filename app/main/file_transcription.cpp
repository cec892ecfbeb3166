#include "main/file_transcription.h"

#include "core/logging/console_output.h"
#include "core/logging/stderr_logger.h"
#include "core/providers/core_providers.h"
#include "features/dictionary/state/dictionary_providers.h"
#include "features/settings/state/engine_settings_providers.h"
#include "services/audio/wav_file.h"
#include "services/stt/stt_service_provider.h"

#include <QCoreApplication>
#include <QCoroTimer>

#include <cstdlib>

namespace orvane {

namespace {

using namespace std::chrono_literals;

// 100 ms of audio per chunk, as the recorder delivers it.
constexpr qsizetype kChunkBytes = 3200;
// Fed at twice the speed of speech: the recognizer keeps up, so what is left to decode after the end of
// the file fits the recognizer's bound for finishing, however long the file.
constexpr auto kChunkInterval = 50ms;

QCoro::Task<> printOutcome(ProviderContainer *container, QString path)
{
    const FileTranscription::Outcome outcome = co_await FileTranscription::transcribe(*container, path);
    if (outcome.error.isEmpty())
        writeConsoleLine(outcome.text);
    else
        writeErrorLine(QStringLiteral("orvane: ") + outcome.error);
    const int exitCode = outcome.error.isEmpty() ? EXIT_SUCCESS : EXIT_FAILURE;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

} // namespace

QCoro::Task<FileTranscription::Outcome> FileTranscription::transcribe(ProviderContainer &container,
                                                                      QString path)
{
    const WavFile::Pcm pcm = WavFile::readPcm16kMono(path);
    if (!pcm.error.isEmpty())
        co_return Outcome{.error = pcm.error};

    // The engine the user chose in the settings page, with its key, and the user's dictionary, as a
    // dictation would use them.
    const auto settings = container.read(engineSettingsStoreProvider);
    container.set(recognitionEngineConfigProvider, co_await settings->loadRecognitionInUse());
    const auto stt = container.read(sttServiceProvider);
    const QStringList dictionary = *container.read(customVocabularyProvider);
    const std::optional<QStringList> vocabulary
        = dictionary.isEmpty() ? std::nullopt : std::optional<QStringList>(dictionary);
    // Loads the model or connects first, so that no audio waits behind that.
    co_await stt->warmUp(vocabulary, QStringLiteral("en"));
    const auto stream = stt->startStreaming(vocabulary, QStringLiteral("en"));
    QStringList finals;
    QString failure;
    QObject::connect(stream.get(), &SttResultStream::result, stream.get(),
                     [&finals](const SttResult &result) {
                         if (result.isFinal)
                             finals.append(result.transcript);
                     });
    QObject::connect(stream.get(), &SttResultStream::error, stream.get(), [&failure](const QString &error) {
        if (failure.isEmpty())
            failure = error;
    });
    for (qsizetype offset = 0; offset < pcm.samples.size(); offset += kChunkBytes) {
        stt->addAudioData(pcm.samples.mid(offset, kChunkBytes));
        co_await QCoro::sleepFor(kChunkInterval);
    }
    co_await stt->stopStreaming();
    co_await stt->dispose();
    // The stream delivers nothing after its recognizer is gone.
    QObject::disconnect(stream.get(), nullptr, nullptr, nullptr);

    const QString text = finals.join(QLatin1Char(' ')).simplified();
    if (!text.isEmpty())
        co_return Outcome{.text = text};
    if (!failure.isEmpty())
        co_return Outcome{.error = QStringLiteral("recognition failed: ") + failure};
    co_return Outcome{.error = QStringLiteral("no speech was recognised in ") + path};
}

int FileTranscription::run(QCoreApplication &application, const QString &path)
{
    ProviderContainer container{loggerProvider.overrideWithValue(
        std::make_shared<StderrLogger>(StderrLogger::Shown::warningsAndErrors))};
    [[maybe_unused]] auto running = printOutcome(&container, path);
    const int exitCode = application.exec();
    container.dispose();
    return exitCode;
}

} // namespace orvane
