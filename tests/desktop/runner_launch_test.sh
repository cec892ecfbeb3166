#!/usr/bin/env bash
# Starts the real program on the test display and checks what a user meets first: a window titled
# "Orvane", a log file whose first line of the run names the file, and a close button that only hides
# the window while the process lives on.
set -euo pipefail

orvane=$1
if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no X display (run through scripts/with-test-env)"
  exit 77
fi

data=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$data"
}
trap cleanup EXIT

fail() {
  echo "not ok - $*"
  echo "--- program output:"; tail -n 20 "$data/output" || true
  exit 1
}

# Polls a condition ten times a second, for at most the given number of seconds.
wait_for() {
  local seconds=$1; shift
  for _ in $(seq $((seconds * 10))); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

visible_window() { xdotool search --onlyvisible --pid "$pid" --name '^Orvane$' 2>/dev/null | head -n 1; }
has_window() { [ -n "$(visible_window)" ]; }
log_file="$data/Orvane/logs/orvane.log"
log_written() { [ -s "$log_file" ]; }

XDG_DATA_HOME=$data "$orvane" >"$data/output" 2>&1 &
pid=$!

wait_for 15 has_window || fail "no visible window titled Orvane"
echo "ok - window titled Orvane is shown"

wait_for 5 log_written || fail "no log file at $log_file"
first_line=$(head -n 1 "$log_file")
expected_end="Logger initialized — file: $log_file"
[[ "$first_line" == *"] [INFO] $expected_end" ]] || fail "first log line is: $first_line"
echo "ok - first log line names the log file"

wmctrl -i -c "$(visible_window)"
wait_for 5 bash -c "! xdotool search --onlyvisible --pid $pid --name '^Orvane$' >/dev/null 2>&1" ||
  fail "the window is still visible after closing it"
kill -0 "$pid" 2>/dev/null || fail "closing the window ended the program"
echo "ok - closing the window hides it and the program keeps running"
