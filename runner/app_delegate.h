#pragma once

class QApplication;

namespace orvane {

// Application-level behaviour of the runner: the process outlives its last closed window, because
// dictation runs from the hotkeys and the tray with no window shown.
class AppDelegate
{
public:
    explicit AppDelegate(QApplication &application);
};

} // namespace orvane
