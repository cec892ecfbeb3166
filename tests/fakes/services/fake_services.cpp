#include "fakes/services/fake_services.h"

namespace orvane::fakes {

FakeServices::FakeServices(const QString &transcript)
    : script_(recognition_, transcript)
    , tokens_(worker_, recognition_)
    , cleanup_(worker_)
    , relay_(recognition_)
{
    // These run for as long as someone tries the app or a bench dictates: count the audio, keep none.
    recognition_.setKeepAudio(false);
    recognition_.start();
    worker_.start();
    // Reports are accepted and dropped: they are the app's business, not this stand-in's.
    worker_.respondWith(QStringLiteral("/errors"), ScriptedResponse::json("{}"));
    relay_.setHttpPort(worker_.port());
    relay_.start();
}

QList<QPair<QString, QString>> FakeServices::environment() const
{
    return {
        {QStringLiteral("ORVANE_BACKEND_URL"), relay_.origin()},
        {QStringLiteral("ORVANE_STT_URL"), recognition_.origin()},
        {QStringLiteral("ORVANE_RELEASE_FEED_URL"), releases_.feedUrl()},
    };
}

} // namespace orvane::fakes
