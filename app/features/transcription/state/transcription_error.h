/*
 * Ties each kind of dictation failure to its fixed wording through one factory per kind, so that
 * the kind and the words shown for it stay matched.
 */
#pragma once

#include <QString>

namespace orvane {

// Why the last dictation failed, with the words a screen shows for it.
struct TranscriptionError
{
    enum class Kind {
        microphoneRequired,
        transcriptionFailed,
        authenticationExpired,
        recordingTooLong,
    };

    // A default object has this kind but an empty message; the factories are what supply the
    // words.
    Kind kind = Kind::transcriptionFailed;
    QString userMessage{};

    static TranscriptionError microphoneRequired()
    {
        return {Kind::microphoneRequired,
                QStringLiteral("Microphone access is required. Please grant permission in System Settings.")};
    }
    static TranscriptionError transcriptionFailed()
    {
        return {Kind::transcriptionFailed, QStringLiteral("Transcription failed. Please try again.")};
    }
    static TranscriptionError authenticationExpired()
    {
        return {Kind::authenticationExpired, QStringLiteral("Authentication expired. Please sign in again.")};
    }

    static TranscriptionError recordingTooLong()
    {
        return {Kind::recordingTooLong,
                QStringLiteral("The recording was too long for the speech server. Please dictate in shorter "
                               "parts.")};
    }

    // Compares the kind and the message, so two errors from the same factory are equal.
    friend bool operator==(const TranscriptionError &, const TranscriptionError &) = default;
};

} // namespace orvane
