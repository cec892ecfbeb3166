#pragma once

#include "dictation_steps.h"

#include "core/providers/provider_container.h"
#include "features/history/state/history_providers.h"
#include "features/notes/state/notes_providers.h"
#include "features/transcription/state/transcription_notifier.h"
#include "support/event_loop.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace orvane::test {

// The messages the dictation state carries as they appear: what the user is told.
class ErrorMessages
{
public:
    explicit ErrorMessages(TranscriptionNotifier &session)
    {
        session.onStateChanged(&session,
                               [this](const TranscriptionState &previous, const TranscriptionState &next) {
                                   if (next.error && next.error != previous.error)
                                       seen << next.error->userMessage;
                               });
    }

    QStringList seen;
};

// What a dictation whose paste did not arrive must leave: every word of the spoken sentence in a new
// note and in the history, none in the target's file, and the outcome ("Saved to Quick Notes") all the
// user is told.
inline void expectKeptInANote(ProviderContainer &container, const TranscriptionNotifier &session,
                              const QString &targetFile, const ErrorMessages &messages)
{
    using namespace std::chrono_literals;
    const auto notes = container.read(notesProvider);
    ASSERT_TRUE(waitUntil([&] { return !notes->state().notes.isEmpty(); }, 30s));
    EXPECT_TRUE(waitUntil([&] { return session.state().status == AppStatus::idle; }, 10s))
        << "status: " << name(session.state().status).toStdString();
    const QString noted = notes->state().notes.first().content;
    EXPECT_TRUE(noted.contains(QStringLiteral("questions")) && noted.contains(QStringLiteral("budget")))
        << noted.toStdString();
    EXPECT_FALSE(readText(targetFile).contains(QStringLiteral("budget")));
    EXPECT_TRUE(session.state().savedAsNote);
    EXPECT_FALSE(session.state().wasPasted);
    EXPECT_EQ(messages.seen, QStringList());
    const auto history = container.read(historyProvider);
    ASSERT_TRUE(waitUntil([&] { return !history->state().records.isEmpty(); }, 5s));
    EXPECT_EQ(history->state().records.first().rawText, noted);
}

} // namespace orvane::test
