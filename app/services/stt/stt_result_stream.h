#pragma once

#include "services/stt/stt_result.h"

#include <QObject>

namespace orvane {

// The results of one dictation, broadcast to every connected listener in order: interim and final
// `result`s, `error` events (each a text ready for the log), and `done` once when the stream closes.
// Nothing is delivered after `done`.
class SttResultStream final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void add(const orvane::SttResult &value);
    void addError(const QString &message);
    void close();
    bool isClosed() const { return closed_; }

signals:
    void result(const orvane::SttResult &result);
    void error(const QString &error);
    void done();

private:
    bool closed_ = false;
};

} // namespace orvane
