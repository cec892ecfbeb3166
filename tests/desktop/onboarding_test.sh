#!/usr/bin/env bash
# A first start of the real program as a new user meets it: the first-start flow in the window, walked
# through with the keyboard (Space presses the focused "Next", then "Get Started"), ending on the main
# screen without a sign-in screen (no backend is configured); a second start goes straight to the main
# screen.
set -euo pipefail

orvane=$1
if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no X display (run through scripts/with-test-env)"
  exit 77
fi
source "$(dirname "$0")/launch_helpers.sh"

screen_shown_count() { grep -c -- "Root view: showing the $1 screen" "$(log_file)" 2>/dev/null || true; }
shows_screen_times() { [ "$(screen_shown_count "$1")" -ge "$2" ]; }

start_orvane first
pid=$started_pid
wait_for 15 has_visible_window "$pid" || fail "no visible window titled Orvane"
wait_for 10 shows_screen_times onboarding 1 || fail "a first start does not show the first-start flow"
echo "ok - a first start shows the first-start flow"

window=$(visible_window_of "$pid")
xdotool windowactivate --sync "$window"
# Welcome, microphone, pasting, hotkey, done: "Next" four times, then "Get Started".
for _ in 1 2 3 4 5; do
  xdotool key space
  sleep 0.5
done
wait_for 10 shows_screen_times main 1 || fail "the keyboard did not lead through the flow to the main screen"
[ "$(screen_shown_count login)" -eq 0 ] || fail "a sign-in screen was shown although no backend is configured"
echo "ok - the flow ends on the main screen, with no sign-in screen"

kill "$pid"
wait "$pid" 2>/dev/null || true

start_orvane second
pid=$started_pid
wait_for 15 shows_screen_times main 2 || fail "the second start did not show the main screen"
[ "$(screen_shown_count onboarding)" -eq 1 ] || fail "the second start showed the first-start flow again"
echo "ok - a second start skips the first-start flow"
