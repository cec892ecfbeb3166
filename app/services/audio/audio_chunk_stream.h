#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace orvane {

// A broadcast stream of captured PCM chunks: every connected listener gets every chunk, in order, as an
// event on the thread the stream lives on. A subscription is a connection; cancelling it is
// disconnecting. Once closed, the stream delivers nothing more.
class AudioChunkStream final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void add(const QByteArray &chunk);
    void addError(const QString &error);
    void close();
    bool isClosed() const { return closed_; }

signals:
    void chunk(const QByteArray &chunk);
    void error(const QString &error);
    void done();

private:
    bool closed_ = false;
};

} // namespace orvane
