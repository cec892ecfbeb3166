#pragma once

#include "core/platform/wayland_session.h"

#include <memory>

namespace orvane {

class BinaryMessenger;
class CommandLineInbox;
class FileRevealer;
class GlobalHotkeyComponent;
class PhysicalKeyMap;
class TextClipboard;
class WindowManager;

// What the runner hands the app at start: its implementations of the OS-specific components and its
// end of the channel messenger. Tests hand in fakes the same way.
struct PlatformComponents
{
    WindowManager *windowManager = nullptr;
    std::shared_ptr<BinaryMessenger> messenger{};
    // Null where the desktop offers no system-wide hotkeys (a session without X11 access).
    GlobalHotkeyComponent *globalHotkeys = nullptr;
    // Null where no other start of the program can reach this one (no session bus).
    CommandLineInbox *commandLineInbox = nullptr;
    // Null where there is no file manager to show a file in.
    FileRevealer *fileRevealer = nullptr;
    // What a Wayland session offers; `desktop` is none in an X11 session. The main window and the
    // settings say what it means for the hotkeys and the paste.
    WaylandSession wayland{};
    // Null where key events carry no code the runner can name (the hotkey recorder then refuses keys).
    const PhysicalKeyMap *physicalKeys = nullptr;
    // Null where the toolkit's own clipboard reaches every application.
    TextClipboard *clipboard = nullptr;
};

} // namespace orvane
