#pragma once

#include <QString>
#include <QtGlobal>

namespace orvane {

// A top-level window of some application, as the window manager describes it. The paste target is
// remembered as one of these.
struct WindowInfo
{
    quint32 id = 0;
    // WM_CLASS: the instance part ("xterm") and the class part ("XTerm").
    QString instanceName{};
    QString className{};
    // _NET_WM_NAME, the title.
    QString title{};
    // _NET_WM_PID; -1 when the window does not say.
    qint64 pid = -1;

    // The application's name as the user knows it: the class part, or the title when there is none.
    QString displayName() const { return className.isEmpty() ? title : className; }

    friend bool operator==(const WindowInfo &, const WindowInfo &) = default;
};

} // namespace orvane
