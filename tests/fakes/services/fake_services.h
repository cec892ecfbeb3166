#pragma once

#include "fakes/fake_http_server.h"
#include "fakes/fake_stt_server.h"
#include "fakes/fake_stt_token_route.h"
#include "fakes/fake_transcribe_relay.h"
#include "fakes/services/fake_cleanup_route.h"
#include "fakes/services/fake_release_feed.h"
#include "fakes/services/scripted_recognition.h"

#include <QList>
#include <QPair>

namespace orvane::fakes {

// The cloud side of a dictation on loopback, as one whole: a backend worker (temporary recognition
// tokens, the recognition relay, cleanup, the error intake), the streaming recognition service, and a
// release feed. No account is needed: the worker hands tokens to any caller.
class FakeServices final
{
public:
    static inline const QString kDefaultTranscript
        = QStringLiteral("um this dictation went through the local stand-in services");

    // Listening once constructed; the recognition service answers every dictation with `transcript`.
    explicit FakeServices(const QString &transcript = kDefaultTranscript);

    // The variables that point the app at these services, in the order to set them.
    QList<QPair<QString, QString>> environment() const;

    FakeSttServer &recognition() { return recognition_; }
    FakeHttpServer &worker() { return worker_; }

private:
    FakeSttServer recognition_;
    ScriptedRecognition script_;
    FakeHttpServer worker_;
    FakeSttTokenRoute tokens_;
    FakeCleanupRoute cleanup_;
    FakeTranscribeRelay relay_;
    FakeReleaseFeed releases_;
};

} // namespace orvane::fakes
