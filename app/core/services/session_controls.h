#pragma once

#include "core/models/app_status.h"
#include "core/models/dictation_mode.h"
#include "core/providers/provider.h"

#include <QCoroTask>
#include <QMetaObject>

#include <functional>

class QObject;

namespace orvane {

// The dictation session as the hotkeys and the tray drive it: start, stop or toggle a recording, and
// follow its status. The session controller implements it; the hotkeys and the tray know nothing else
// of the session.
class SessionControls
{
public:
    virtual ~SessionControls() = default;

    virtual QCoro::Task<> startRecording(DictationMode mode) = 0;
    virtual QCoro::Task<> stopRecording() = 0;
    virtual QCoro::Task<> toggleRecording() = 0;
    virtual AppStatus status() const = 0;
    // Calls `onChange` with the new status each time the status changes, for as long as `context`
    // lives or until the returned connection is broken.
    virtual QMetaObject::Connection onStatusChanged(const QObject *context,
                                                    std::function<void(AppStatus)> onChange)
        = 0;
};

// The session controller behind SessionControls. The app binds it to its dictation session when it builds
// its container (withAppBindings); unbound, reading it throws std::logic_error.
extern const Provider<SessionControls> sessionControlsProvider;

} // namespace orvane
