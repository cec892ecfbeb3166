#pragma once

// The X11 and libxdo headers, in the one order that compiles next to Qt: after Qt's headers, with
// libxdo's C declarations wrapped (its header has no extern "C"), and with the Xlib macros that clash
// with Qt and the standard library removed again. Include this last, and only in .cpp files.

#include <xcb/xcb.h>

extern "C" {
#include <xdo.h>
}

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#undef None
#undef Bool
#undef Status
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Always
#undef Success
