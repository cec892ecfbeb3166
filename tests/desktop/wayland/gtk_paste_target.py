#!/usr/bin/python3
"""A GTK 3 window to paste into in desktop tests: one focused text view whose whole text is written to
the file given with --out after every change, so a test can read back what arrived.

    gtk_paste_target.py --title TITLE --out FILE

The file is replaced atomically (a temporary file beside it, then a rename), so a reader sees either the
previous text or the new one, never half of it. The caller chooses GTK's backend (GDK_BACKEND=wayland).
Exits 1, with the reason on standard error, when there is no display or the file cannot be written.
"""

import argparse
import os
import sys
import tempfile

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402  (the version must be chosen first)


def write_atomically(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=".gtk_paste_target.")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as file:
            file.write(text)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


class PasteTargetWindow(Gtk.Window):
    def __init__(self, title, out):
        super().__init__(title=title)
        self.out = out
        self.failure = None
        self.set_default_size(420, 160)
        self.connect("destroy", Gtk.main_quit)
        self.view = Gtk.TextView()
        self.view.get_buffer().connect("changed", self.on_changed)
        self.add(self.view)

    def on_changed(self, buffer):
        text = buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True)
        try:
            write_atomically(self.out, text)
        except OSError as error:
            self.failure = f"gtk_paste_target: cannot write {self.out}: {error.strerror}"
            Gtk.main_quit()


def main():
    parser = argparse.ArgumentParser(description="A GTK 3 text window that writes its text to a file.")
    parser.add_argument("--title", required=True, help="the window's title")
    parser.add_argument("--out", required=True, help="the file that receives the whole text")
    args = parser.parse_args()

    ready, _ = Gtk.init_check(sys.argv)
    if not ready:
        print(f"gtk_paste_target: cannot open a display (GDK_BACKEND={os.environ.get('GDK_BACKEND', '')})",
              file=sys.stderr)
        return 1
    window = PasteTargetWindow(args.title, args.out)
    window.show_all()
    window.view.grab_focus()
    Gtk.main()
    if window.failure:
        print(window.failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
