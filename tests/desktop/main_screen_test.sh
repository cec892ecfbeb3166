#!/usr/bin/env bash
# A new user's first dictation, seen on the screen as a screen reader sees it:
#   main_screen_test.sh ORVANE SOURCE_DIR PASTE_TARGET
# Clicks through the first-start flow, holds the raw dictation hotkey while the virtual microphone
# speaks into a text window, and then finds the sentence in the main window's result card with
# "Pasted" under it.
set -euo pipefail

orvane=$1 source_dir=$2 paste_target=$3
if [ -z "${DISPLAY:-}" ] || [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  echo "skipped: needs the display and session bus of scripts/with-test-env"
  exit 77
fi
[ -n "${ORVANE_TEST_MIC_FIFO:-}" ] || { echo "skipped: needs the virtual microphone"; exit 77; }
bus_launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$bus_launcher" ] || { echo "skipped: needs at-spi2-core"; exit 77; }
source "$(dirname "$0")/launch_helpers.sh"

# The accessibility bus, for this test only.
"$bus_launcher" --launch-immediately >"$data/atspi.out" 2>&1 &
started_pids+=($!)
probe() { /usr/bin/python3 "$(dirname "$0")/ui_probe.py" Orvane "$@"; }
# The whole dump first: grep -q would end the pipe early, which pipefail counts as a failure.
shown_text() { local shown; shown=$(probe dump) && grep -q -- "$1" <<<"$shown"; }

speech="$data/speech.wav"
flite -voice rms -t "Please send the budget to the team." -o "$speech"

orvane_env+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
start_orvane first
pid=$started_pid
wait_for 30 has_visible_window "$pid" || fail "no window"
xdotool windowactivate --sync "$(visible_window_of "$pid")"

# Through the first-start flow with the mouse, the way a person clicks.
for _ in 1 2 3 4; do
  probe click "Next" 10 || fail "no Next button on the first-start flow"
  sleep 0.5 # the steps cross-fade
done
probe click "Get Started" 10 || fail "no Get Started button at the end of the first-start flow"
probe wait "No transcriptions yet" 10 || fail "the main screen does not show its empty state"
echo "ok - the first-start flow leads to the main screen"

wait_for 60 log_has "STT: offline recognizer loaded" || fail "the offline recognizer did not load"
"$paste_target" --out "$data/target.txt" >"$data/target.out" 2>&1 &
started_pids+=($!)
target_active() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Paste target" ]; }
wait_for 10 target_active || fail "the target window never had the focus"

xdotool keydown super+shift+v
recording() { log_has "AudioRecorder: stream started"; }
if ! wait_for 10 recording; then
  xdotool keyup super+shift+v
  fail "holding the raw dictation hotkey started no recording"
fi
"$source_dir/scripts/test-mic-play" "$speech" || { xdotool keyup super+shift+v; fail "the microphone did not take the speech"; }
xdotool keyup super+shift+v
# "Pasted" shows while the dictation is done, for two seconds before the screen turns idle again.
wait_for 30 shown_text "Pasted" || fail "the main window never said the text was pasted: $(probe dump)"
pasted() { grep -q budget "$data/target.txt" 2>/dev/null; }
wait_for 10 pasted || fail "the sentence did not arrive; target has: $(cat "$data/target.txt" 2>/dev/null)"
echo "ok - the held hotkey dictated into the window in front, and the main window said it was pasted"
wait_for 10 shown_text "budget" || fail "the result card does not show the sentence: $(probe dump)"
echo "ok - the result card shows the sentence"
