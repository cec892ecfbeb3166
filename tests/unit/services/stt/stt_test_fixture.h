/*
 * Runs the recognition client against fake servers and keeps what each dictation delivers for a
 * test to check. SetUp brings the servers up; a test then calls makeService before start, warmUp
 * or stop, since these use the client it creates. Each start adds one stream and one record at the
 * same index, and TearDown disposes the client while the servers still exist.
 */
#pragma once

#include "fakes/fake_http_server.h"
#include "fakes/fake_stt_server.h"
#include "fakes/fake_stt_token_route.h"
#include "fakes/fake_transcribe_relay.h"
#include "services/stt/deepgram_stt_service.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"
#include "support/recording_logger.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace orvane::test {

// Everything one result stream delivered, in order.
struct StreamRecord
{
    QList<SttResult> results;
    QStringList errors;
    bool done = false;

    // The stream is also the context object, so the connections end with it. The lambdas hold this
    // record's address, so the record must not move while the stream can still emit, and signals
    // sent before this call are not recorded.
    void listenTo(SttResultStream &stream)
    {
        QObject::connect(&stream, &SttResultStream::result, &stream,
                         [this](const SttResult &r) { results << r; });
        QObject::connect(&stream, &SttResultStream::error, &stream,
                         [this](const QString &e) { errors << e; });
        QObject::connect(&stream, &SttResultStream::done, &stream, [this] { done = true; });
    }
};

// The recognition client against the fake service, the fake worker's token route and its relay, all on
// 127.0.0.1; time for token expiry comes from a FakeClock, and every wait is shortened.
class SttFixture : public ::testing::Test
{
protected:
    static constexpr DeepgramSttService::Timeouts kFastTimeouts{
        .tokenRequest = std::chrono::milliseconds(400),
        .connect = std::chrono::milliseconds(2000),
        .closeAfterEndOfStream = std::chrono::milliseconds(300),
        .closeAtStop = std::chrono::milliseconds(300),
        .closeAtTeardown = std::chrono::milliseconds(200),
        .keepAliveInterval = std::chrono::milliseconds(40),
    };
    static inline const QString kApiKey = QStringLiteral("key");
    static inline const QString kDirectQuery = QStringLiteral(
        "model=nova-3&language=en&punctuate=true&smart_format=true&encoding=linear16&sample_rate=16000"
        "&channels=1&interim_results=true&utterance_end_ms=1000");

    void SetUp() override
    {
        stt.acceptApiKey(kApiKey);
        stt.start();
        http.start();
        // The port is read after http has started, and the relay gets it before it starts itself.
        relay.setHttpPort(http.port());
        relay.start();
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "client log:\n" << logger->entries.join('\n').toStdString() << std::endl;
        // The disposal runs to its end before the client is destroyed. A test that made no client
        // skips this.
        if (service) {
            run(service->dispose());
            service.reset();
        }
        spinFor(std::chrono::milliseconds(20)); // lets deleted sockets go
    }

    // The client with the worker (the relay's origin, which also serves "/stt-token") and/or a key.
    DeepgramSttService &makeService(bool withWorker, const QString &apiKey = {},
                                    DeepgramSttService::Timeouts timeouts = kFastTimeouts)
    {
        // The returned reference is valid until the next makeService or TearDown, as both replace
        // or drop the client.
        service = std::make_unique<DeepgramSttService>(DeepgramSttService::Options{
            .apiKey = apiKey,
            // A copy: QCoro 0.8 moves from whatever `co_return` names.
            .accessTokenGetter = [this]() -> QCoro::Task<std::optional<QString>> {
                // Read on each call, so a test can change accessToken after the client was made.
                std::optional<QString> current = accessToken;
                co_return current;
            },
            .logger = logger,
            .workerUrl = withWorker ? relay.origin() : QString(),
            .serviceUrl = stt.origin(),
            .clock = clock,
            .timeouts = timeouts,
        });
        return *service;
    }

    // Starts a dictation and records its stream.
    StreamRecord &start(const std::optional<QStringList> &vocabulary = std::nullopt,
                        const QString &language = QStringLiteral("en"))
    {
        // Held by pointer, so the address captured in listenTo survives growth of the vector.
        records.push_back(std::make_unique<StreamRecord>());
        streams.push_back(service->startStreaming(vocabulary, language));
        records.back()->listenTo(*streams.back());
        return *records.back();
    }

    // Any outcome other than nullopt fails the test but does not stop it.
    static void run(QCoro::Task<> task) { EXPECT_EQ(runToEnd(std::move(task)), std::nullopt); }

    void stop() { run(service->stopStreaming()); }
    void warmUp(const QString &language = QStringLiteral("en"))
    {
        run(service->warmUp(std::nullopt, language));
    }

    bool waitForConnections(int count)
    {
        // At least, not exactly: another connection may arrive between two looks at the count.
        return waitUntil([&] { return stt.connectionCount() >= count; });
    }

    // The token route and the relay below are built from stt and http, so these two must be
    // declared first.
    fakes::FakeSttServer stt;
    fakes::FakeHttpServer http;
    fakes::FakeSttTokenRoute tokens{http, stt};
    fakes::FakeTranscribeRelay relay{stt};
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::optional<QString> accessToken;
    std::unique_ptr<DeepgramSttService> service;
    std::vector<std::shared_ptr<SttResultStream>> streams;
    std::vector<std::unique_ptr<StreamRecord>> records;
};

} // namespace orvane::test
