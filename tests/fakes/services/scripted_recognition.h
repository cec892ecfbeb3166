#pragma once

#include "fakes/fake_stt_server.h"

#include <QHash>
#include <QStringList>

namespace orvane::fakes {

// Makes the fake recognition service behave like a listening one for a person trying the app: as a
// dictation's audio arrives it sends growing live guesses of a fixed transcript (one more word per
// `kAudioPerWord` of audio), and at the end of the stream the whole transcript as the final result.
class ScriptedRecognition final : public QObject
{
    Q_OBJECT

public:
    // 16 kHz mono 16-bit audio: 0.3 s, about the pace of speech.
    static constexpr qsizetype kAudioPerWord = 9600;

    ScriptedRecognition(FakeSttServer &service, QString transcript, QObject *parent = nullptr);

private:
    void onAudio(int connection);

    FakeSttServer &service_;
    QStringList words_;
    QHash<int, qsizetype> wordsSent_;
};

} // namespace orvane::fakes
