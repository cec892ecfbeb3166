#pragma once

#include <QByteArray>
#include <QString>

namespace orvane::test {

// `text` spoken by flite's `voice` and resampled by sox to what the recorder delivers: 16 kHz mono
// 16-bit PCM. Empty when either program is missing or fails.
QByteArray synthesiseSpeech(const QString &text, const QString &voice = QStringLiteral("slt"));

} // namespace orvane::test
