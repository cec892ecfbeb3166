#pragma once

#include "fakes/fake_http_server.h"

namespace orvane::fakes {

// One part of a multipart/form-data body as it arrived.
struct FormPart
{
    QByteArray name;
    QByteArray filename; // empty for a plain field
    QByteArray contentType; // empty when the part named none
    QByteArray body;
};

// A speech server of the OpenAI-compatible kind on its own port: "/v1/audio/transcriptions" takes a
// multipart form and answers `{"text": ...}` (or what the test scripts). Listening once constructed.
class FakeSpeechServer
{
public:
    static inline const QString kPath = QStringLiteral("/v1/audio/transcriptions");

    FakeSpeechServer();

    QString origin() const { return server_.origin(); }
    FakeHttpServer &server() { return server_; }
    // Every later request gets `response`; until then, `{"text": "<text>"}` with the text below.
    void answerWith(ScriptedResponse response);
    void answerText(const QString &text);
    QList<RecordedRequest> requests() const { return server_.requestsTo(kPath); }

    // The parts of `request`'s body, split at the boundary its Content-Type names; empty when the body is
    // not a well-formed multipart form (no boundary, a part without its blank line, no closing
    // delimiter).
    static QList<FormPart> formParts(const RecordedRequest &request);

private:
    FakeHttpServer server_;
};

} // namespace orvane::fakes
