#!/usr/bin/env bash
# Starts the real program on the test display and checks what a user meets first: a window titled
# "Orvane", a log file whose first line of the run names the file, and a close button that only takes
# the window off the screen (minimised: the test desktop has no tray) while the process lives on.
set -euo pipefail

orvane=$1
if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no X display (run through scripts/with-test-env)"
  exit 77
fi
source "$(dirname "$0")/launch_helpers.sh"

start_orvane first
pid=$started_pid

wait_for 15 has_visible_window "$pid" || fail "no visible window titled Orvane"
echo "ok - window titled Orvane is shown"

log_written() { [ -s "$(log_file)" ]; }
wait_for 5 log_written || fail "no log file at $(log_file)"
first_line=$(head -n 1 "$(log_file)")
expected_end="Logger initialized — file: $(log_file)"
[[ "$first_line" == *"] [INFO] $expected_end" ]] || fail "first log line is: $first_line"
echo "ok - first log line names the log file"

window=$(visible_window_of "$pid")
wmctrl -i -c "$window"
wait_for 5 has_no_visible_window "$pid" || fail "the window is still on the screen after closing it"
kill -0 "$pid" 2>/dev/null || fail "closing the window ended the program"
xprop -id "$window" WM_STATE | grep -q Iconic || fail "with no tray the closed window is not minimised"
echo "ok - closing the window minimises it (no tray here) and the program keeps running"
