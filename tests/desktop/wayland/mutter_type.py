#!/usr/bin/python3
"""Types text into the focused window of a headless mutter, as a user's keyboard would, through mutter's
own remote desktop API (org.gnome.Mutter.RemoteDesktop) on the bus in ORVANE_TEST_MUTTER_BUS_ADDRESS
(set by with-compositor mutter). mutter offers no virtual keyboard protocol; this is its way in.

    mutter_type.py TEXT      types TEXT (a newline as Return)
    mutter_type.py --hold    keeps a keyboard on the seat until SIGTERM or SIGINT

The headless seat has no keyboard of its own: each session brings one, and clients bind it only when it
appears, so the first keys of a lone session may be lost. While a --hold session runs, the seat keeps a
keyboard and every key of the others arrives. Keys are keysyms: characters missing from mutter's keymap
(such as accented letters with a US layout) are not typed. Every call is bounded (5 s); exits 1 with the
reason on standard error.
"""

import os
import signal
import sys

from gi.repository import Gio, GLib

DESTINATION = "org.gnome.Mutter.RemoteDesktop"
SESSION = "org.gnome.Mutter.RemoteDesktop.Session"
TIMEOUT_MS = 5000
KEYSYM_RETURN = 0xFF0D
KEYSYM_CONTROL_L = 0xFFE3


def keysym(character):
    if character == "\n":
        return KEYSYM_RETURN
    code = ord(character)
    # Latin-1 keysyms equal their code points; the rest of Unicode is offset by 0x01000000.
    return code if 0x20 <= code <= 0xFF else 0x01000000 + code


class RemoteKeyboard:
    def __init__(self, address):
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        reply = self.call("/org/gnome/Mutter/RemoteDesktop", DESTINATION, "CreateSession", None, "(o)")
        self.session = reply.unpack()[0]
        self.call(self.session, SESSION, "Start")
        # A new session has no keyboard device until it is used: a throwaway key makes one.
        self.tap(KEYSYM_CONTROL_L)

    def call(self, path, interface, method, parameters=None, reply_type=None):
        return self.bus.call_sync(DESTINATION, path, interface, method, parameters,
                                  GLib.VariantType(reply_type) if reply_type else None,
                                  Gio.DBusCallFlags.NONE, TIMEOUT_MS, None)

    def tap(self, symbol):
        for pressed in (True, False):
            self.call(self.session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (symbol, pressed)))

    def close(self):
        self.call(self.session, SESSION, "Stop")


def main():
    if len(sys.argv) != 2:
        print("usage: mutter_type.py TEXT | --hold", file=sys.stderr)
        return 2
    address = os.environ.get("ORVANE_TEST_MUTTER_BUS_ADDRESS")
    if not address:
        print("mutter_type: ORVANE_TEST_MUTTER_BUS_ADDRESS is not set (run inside with-compositor mutter)",
              file=sys.stderr)
        return 1
    try:
        keyboard = RemoteKeyboard(address)
        if sys.argv[1] == "--hold":
            signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
            signal.signal(signal.SIGINT, lambda *_: sys.exit(0))
            signal.pause()
        else:
            for character in sys.argv[1]:
                keyboard.tap(keysym(character))
        keyboard.close()
    except GLib.Error as error:
        print(f"mutter_type: {error.message}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
