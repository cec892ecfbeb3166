#pragma once

#include "core/channels/method_channel.h"
#include "core/utils/diff_segment.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <memory>

namespace orvane {

// The app's hand on the runner's floating dictation panel, over the paste channel. Each operation waits
// for the runner's reply and ignores an error reply (the panel is a view; a dictation never fails over
// it); not reaching the runner at all is passed on. The panel's Stop and Copy buttons come back as calls
// that this service reports as signals.
class DictationOverlayService final : public QObject
{
    Q_OBJECT

public:
    explicit DictationOverlayService(std::shared_ptr<BinaryMessenger> messenger);

    // Answers the runner's button calls on the paste channel from now on.
    void installHandler();

    QCoro::Task<> show();
    QCoro::Task<> updateText(QString text);
    QCoro::Task<> updateStatus(QString status);
    QCoro::Task<> showDiff(QList<DiffSegment> segments);
    QCoro::Task<> dismiss();

signals:
    // The panel's Stop button was pressed.
    void stopRequested();
    // The panel's Copy button was pressed; the panel has already put its text on the clipboard.
    void copyRequested();

private:
    QCoro::Task<> call(QString method, QVariant arguments = {});

    MethodChannel channel_;
};

} // namespace orvane
