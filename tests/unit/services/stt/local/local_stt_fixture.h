#pragma once

#include "services/stt/local/local_stt_service.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"
#include "support/synthesised_speech.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace orvane::test {

// Everything one result stream delivered, in order: "interim: ...", "final: ...", "error: ...", "done".
struct StreamEvents
{
    QStringList events;

    void listenTo(SttResultStream &stream)
    {
        QObject::connect(&stream, &SttResultStream::result, &stream, [this](const SttResult &r) {
            events << (r.isFinal ? QStringLiteral("final: ") : QStringLiteral("interim: ")) + r.transcript;
        });
        QObject::connect(&stream, &SttResultStream::error, &stream,
                         [this](const QString &e) { events << QStringLiteral("error: ") + e; });
        QObject::connect(&stream, &SttResultStream::done, &stream,
                         [this] { events << QStringLiteral("done"); });
    }

    QStringList withPrefix(const QString &prefix) const
    {
        QStringList found;
        for (const QString &event : events) {
            if (event.startsWith(prefix))
                found << event.mid(prefix.size());
        }
        return found;
    }
    bool done() const { return events.contains(QStringLiteral("done")); }
};

// The offline recognizer over Debian's English model, with a recording logger.
class LocalSttFixture : public ::testing::Test
{
protected:
    // One sentence, spoken once for the whole suite; without trailing silence, so its final comes at stop.
    static void SetUpTestSuite()
    {
        speech() = synthesiseSpeech(QStringLiteral("Please send me the report by the end of the day."));
    }
    static QByteArray &speech()
    {
        static QByteArray audio;
        return audio;
    }

    void SetUp() override { ASSERT_FALSE(speech().isEmpty()) << "flite and sox make the test speech"; }

    void TearDown() override
    {
        if (service)
            runToEnd(service->dispose());
        if (HasFailure())
            std::cerr << "log:\n" << logger->entries.join('\n').toStdString() << std::endl;
    }

    LocalSttService &make(LocalSttService::Options options = {})
    {
        options.logger = logger;
        // The sanitizer build on a shared machine decodes about as fast as speech is spoken; tests feed
        // seconds of audio at once, so the stop waits for the whole backlog.
        options.timeouts.finishAtLeast = options.timeouts.finish = std::chrono::seconds(30);
        service = std::make_unique<LocalSttService>(std::move(options));
        return *service;
    }

    // Gives `audio` in 100 ms chunks, all at once (faster than it would be spoken).
    void feed(const QByteArray &audio)
    {
        constexpr int kChunk = 3200;
        for (qsizetype offset = 0; offset < audio.size(); offset += kChunk)
            service->addAudioData(audio.mid(offset, kChunk));
    }

    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::unique_ptr<LocalSttService> service;
};

} // namespace orvane::test
