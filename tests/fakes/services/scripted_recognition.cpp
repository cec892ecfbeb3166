/*
 * Turns the running count of audio bytes on each connection into interim results, remembering per
 * connection how many words the last guess held.
 */
#include "fakes/services/scripted_recognition.h"

namespace orvane::fakes {

ScriptedRecognition::ScriptedRecognition(FakeSttServer &service, QString transcript, QObject *parent)
    : QObject(parent)
    , service_(service)
    , words_(transcript.split(QLatin1Char(' '), Qt::SkipEmptyParts))
{
    service_.setFinalMessages({FakeSttServer::results(transcript, true)});
    connect(&service_, &FakeSttServer::audioReceived, this, &ScriptedRecognition::onAudio);
    connect(&service_, &FakeSttServer::connectionClosed, this,
            [this](int connection) { wordsSent_.remove(connection); });
}

void ScriptedRecognition::onAudio(int connection)
{
    // Once the client has ended its stream, no further guess may follow the final result.
    const FakeSttConnection &record = service_.connection(connection);
    if (record.closeStreamReceived)
        return;
    // With 24000 bytes heard, 24000 / 9600 gives 2 words; the cap keeps `first(due)` within the
    // transcript when the audio runs longer.
    const qsizetype due = std::min(record.audioBytes / kAudioPerWord, words_.size());
    qsizetype &sent = wordsSent_[connection];
    if (due <= sent)
        return;
    sent = due;
    service_.send(connection, FakeSttServer::results(words_.first(due).join(QLatin1Char(' ')), false));
}

} // namespace orvane::fakes
