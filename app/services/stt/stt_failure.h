#pragma once

#include <QString>

namespace orvane {

// Why a dictation's recognition failed, as far as the session needs to tell: the user is told to sign in
// again only when the service said the sign-in expired; every other kind reads as a general failure.
enum class SttFailureKind {
    // The connection could not be opened, broke, or the service reported an error.
    failed,
    // The service closed the connection because the user's sign-in is no longer valid.
    authenticationExpired,
    // The service stopped answering: the end of the dictation was never confirmed.
    stalled,
    // The recording grew past what the engine takes in one piece.
    tooLong,
};

// One failure on a result stream: its kind and a technical message for the log.
struct SttFailure
{
    SttFailureKind kind = SttFailureKind::failed;
    QString message{};

    bool operator==(const SttFailure &) const = default;
};

} // namespace orvane
