#pragma once

#include "core/channels/method_channel.h"
#include "core/utils/diff_segment.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <memory>

namespace orvane {

// The app's hand on the runner's floating dictation panel, over the paste channel. Each operation waits
// for the runner's reply and ignores an error reply (the panel is a view; a dictation never fails over
// it); not reaching the runner at all is passed on. The panel's Stop and Copy buttons come back as calls
// that run `onStop` and `onCopy`.
class DictationOverlayService final
{
public:
    using Callback = std::function<void()>;

    explicit DictationOverlayService(std::shared_ptr<BinaryMessenger> messenger);

    // Answers the runner's button calls on the paste channel from now on.
    void installHandler();

    QCoro::Task<> show();
    QCoro::Task<> updateText(QString text);
    QCoro::Task<> updateStatus(QString status);
    QCoro::Task<> showDiff(QList<DiffSegment> segments);
    QCoro::Task<> dismiss();

    void setOnStop(Callback callback) { onStop_ = std::move(callback); }
    void setOnCopy(Callback callback) { onCopy_ = std::move(callback); }

private:
    QCoro::Task<> call(QString method, QVariant arguments = {});

    MethodChannel channel_;
    Callback onStop_;
    Callback onCopy_;
};

} // namespace orvane
