#pragma once

#include "services/stt/stt_failure.h"
#include "services/stt/stt_result.h"

#include <QObject>

#include <optional>

namespace orvane {

// The results of one dictation, broadcast to every connected listener in order: interim and final
// `result`s, `error` events (each a text ready for the log), and `done` once when the stream closes.
// Nothing is delivered after `done`.
//
// The stream keeps how it ended: a listener that connects late (the session subscribes a few steps
// after asking for the stream, while the connection is made in the background) reads `failure()` and
// `isClosed()` instead of waiting for events that already went by.
class SttResultStream final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void add(const orvane::SttResult &value);
    void addError(const QString &message, SttFailureKind kind = SttFailureKind::failed);
    void close();
    bool isClosed() const { return closed_; }
    // The first failure reported on this stream, if any.
    const std::optional<SttFailure> &failure() const { return failure_; }

signals:
    void result(const orvane::SttResult &result);
    void error(const QString &error);
    void done();

private:
    bool closed_ = false;
    std::optional<SttFailure> failure_;
};

} // namespace orvane
