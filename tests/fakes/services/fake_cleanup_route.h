#pragma once

#include "fakes/fake_http_server.h"

namespace orvane::fakes {

// The backend worker's "/polish" route for a person trying the app: it answers in the chat-completion
// shape with the dictated text visibly cleaned up (filler words gone, a capital first letter, a closing
// full stop), so AI Enhanced dictation shows a difference without a language model.
class FakeCleanupRoute final
{
public:
    explicit FakeCleanupRoute(FakeHttpServer &worker);

    // The cleaned-up form of `text`.
    static QString tidy(const QString &text);

private:
    static ScriptedResponse answer(const RecordedRequest &request);
};

} // namespace orvane::fakes
