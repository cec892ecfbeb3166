#pragma once

#include "core/services/session_controls.h"

#include <QPointer>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace orvane::test {

// The session as the hotkeys and the tray see it: records each call ("start raw", "stop", "toggle"),
// reports whatever status the test sets, and can be told to fail a stop.
class RecordingSessionControls final : public SessionControls
{
public:
    QCoro::Task<> startRecording(DictationMode mode) override
    {
        calls << "start " + name(mode);
        co_return;
    }
    QCoro::Task<> stopRecording() override
    {
        calls << QStringLiteral("stop");
        if (stopFails)
            throw std::runtime_error("the recorder would not stop");
        co_return;
    }
    QCoro::Task<> toggleRecording() override
    {
        calls << QStringLiteral("toggle");
        co_return;
    }
    AppStatus status() const override { return status_; }
    QMetaObject::Connection onStatusChanged(const QObject *context,
                                            std::function<void(AppStatus)> onChange) override
    {
        listeners_.push_back({context, std::move(onChange)});
        return {};
    }

    void setStatus(AppStatus status)
    {
        status_ = status;
        for (const auto &[context, onChange] : listeners_) {
            if (context)
                onChange(status);
        }
    }

    QStringList calls;
    bool stopFails = false;

private:
    struct Listener
    {
        QPointer<const QObject> context;
        std::function<void(AppStatus)> onChange;
    };

    AppStatus status_ = AppStatus::idle;
    std::vector<Listener> listeners_;
};

} // namespace orvane::test
