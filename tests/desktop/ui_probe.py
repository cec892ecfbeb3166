#!/usr/bin/python3
"""Reads and drives the real app's windows the way a screen reader user would: through the
accessibility bus (AT-SPI), clicking with xdotool at the control's place on the screen.

  ui_probe.py APP wait NAME [SECONDS]   wait until a shown control is called NAME
  ui_probe.py APP click NAME [SECONDS]  wait for it, then click its centre
  ui_probe.py APP dump                  print every shown control: role, name, text
Exit status 0 on success, 1 when the control did not appear in time.
"""
import subprocess
import sys
import time

import pyatspi


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def shown(acc):
    try:
        states = acc.getState()
        return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)
    except Exception:
        return False


def walk(acc):
    """Every shown descendant, depth first."""
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None or not shown(child):
            continue
        yield child
        yield from walk(child)


def text_of(acc):
    try:
        text = acc.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def find(app_name, name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        app = application(app_name)
        if app is not None:
            for acc in walk(app):
                if acc.name == name:
                    return acc
        time.sleep(0.2)
    return None


def click(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)


def main(argv):
    app_name, command = argv[1], argv[2]
    if command == "dump":
        app = application(app_name)
        if app is None:
            return 1
        for acc in walk(app):
            print(f"{acc.getRoleName()}\t{acc.name}\t{text_of(acc)!r}")
        return 0
    name = argv[3]
    seconds = float(argv[4]) if len(argv) > 4 else 20
    acc = find(app_name, name, seconds)
    if acc is None:
        print(f"no shown control called '{name}' within {seconds:g}s", file=sys.stderr)
        return 1
    if command == "click":
        click(acc)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
