#!/usr/bin/env bash
# One Orvane per desktop session, driven from the command line, as a user meets it:
#   single_instance_test.sh ORVANE SOURCE_DIR PASTE_TARGET CASE
# CASE is one of:
#   raise   a second start, with no display of its own, shows and raises the hidden window of the first
#           and ends with status 0
#   hidden  --hidden registers the hotkeys without showing the window; 'orvane' then shows it
#   stale   a first instance that no longer answers (stopped) does not keep a new start from running
#   toggle  'orvane toggle raw' starts a dictation in the running instance and stops it again; the
#           spoken sentence arrives in the window in front
set -euo pipefail

orvane=$1 source_dir=$2 paste_target=$3 case=$4
if [ -z "${DISPLAY:-}" ] || [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  echo "skipped: needs the display and session bus of scripts/with-test-env"
  exit 77
fi
source "$(dirname "$0")/launch_helpers.sh"

# Runs a later start to its end, within a bound; sets later_status.
run_later_start() {
  local name=$1; shift
  local started=$EPOCHREALTIME
  later_status=0
  "${orvane_env[@]}" timeout 20 "$orvane" "$@" >"$data/$name.out" 2>&1 || later_status=$?
  later_seconds=$(echo "$EPOCHREALTIME - $started" | bc)
}

active_window_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

case $case in
raise)
  start_orvane first
  first=$started_pid
  wait_for 30 has_visible_window "$first" || fail "the first start shows no window"
  window=$(visible_window_of "$first")
  wmctrl -i -c "$window"
  wait_for 5 has_no_visible_window "$first" || fail "closing the window did not take it off the screen"

  # The hand-over happens before a start looks for a display: it needs none.
  DISPLAY='' run_later_start second
  [ "$later_status" -eq 0 ] || fail "the second start ended with status $later_status"
  echo "ok - the second start ended with status 0 after ${later_seconds}s"
  wait_for 5 has_visible_window "$first" || fail "the first instance's window was not shown again"
  wait_for 5 active_window_is "$(visible_window_of "$first")" || fail "the shown window is not active"
  echo "ok - the first instance's window is shown and active"
  kill -0 "$first" || fail "the first instance ended"
  ! grep -q "already uses this combination" "$data"/*.out || fail "a hotkey was registered twice"
  echo "ok - one instance runs"
  ;;
hidden)
  start_orvane first --hidden
  first=$started_pid
  # The developer lines are on in the test (debug) build.
  wait_for 30 output_has first "HotkeyService.register: success" || fail "no hotkey was registered"
  has_no_visible_window "$first" || fail "--hidden showed the window"
  echo "ok - --hidden registers the hotkeys and shows no window"
  run_later_start second
  [ "$later_status" -eq 0 ] || fail "the second start ended with status $later_status"
  wait_for 5 has_visible_window "$first" || fail "'orvane' did not show the hidden window"
  echo "ok - a later 'orvane' shows the window of the hidden instance"
  ;;
stale)
  start_orvane first --hidden
  first=$started_pid
  wait_for 30 output_has first "HotkeyService.register: success" || fail "the first instance did not start"
  kill -STOP "$first"
  start_orvane second
  second=$started_pid
  wait_for 20 has_visible_window "$second" || fail "a new start behind a stopped instance shows no window"
  output_has second "did not answer" || fail "the new start did not say why it started anew"
  echo "ok - a stopped instance does not block a new start"
  # The new instance now owns the name: a third start is handed to it, not to the stopped one.
  wmctrl -i -c "$(visible_window_of "$second")"
  wait_for 5 has_no_visible_window "$second" || fail "closing the new window did not hide it"
  run_later_start third
  [ "$later_status" -eq 0 ] || fail "the third start ended with status $later_status"
  wait_for 5 has_visible_window "$second" || fail "the third start did not reach the new instance"
  echo "ok - later starts reach the new instance"
  ;;
toggle)
  [ -n "${ORVANE_TEST_MIC_FIFO:-}" ] || { echo "skipped: needs the virtual microphone"; exit 77; }
  speech="$data/speech.wav"
  flite -voice rms -t "Let me know if you have any questions about the budget." -o "$speech"
  start_orvane first --hidden
  first=$started_pid
  wait_for 60 log_has "STT: offline recognizer loaded" || fail "the offline recognizer did not load"

  "$paste_target" --out "$data/target.txt" >"$data/target.out" 2>&1 &
  started_pids+=($!)
  target_active() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Paste target" ]; }
  wait_for 10 target_active || fail "the target window never had the focus"

  run_later_start toggle-on toggle raw
  [ "$later_status" -eq 0 ] || fail "'orvane toggle raw' ended with status $later_status"
  wait_for 10 log_has "AudioRecorder: stream started" || fail "'orvane toggle raw' started no recording"
  echo "ok - 'orvane toggle raw' started a dictation"
  "$source_dir/scripts/test-mic-play" "$speech" || fail "the microphone did not take the speech"
  run_later_start toggle-off toggle raw
  [ "$later_status" -eq 0 ] || fail "the second 'orvane toggle raw' ended with status $later_status"
  pasted() { grep -q budget "$data/target.txt" 2>/dev/null; }
  wait_for 30 pasted || fail "the sentence did not arrive; target has: $(cat "$data/target.txt" 2>/dev/null)"
  grep -q questions "$data/target.txt" || fail "target has: $(cat "$data/target.txt")"
  target_active || fail "the target window lost the focus"
  # The floating panel (of the same class) may still be fading out just after the paste.
  wait_for 5 has_no_visible_window "$first" || fail "a command start showed the window"
  echo "ok - 'orvane toggle raw' stopped it and the sentence arrived in the window in front"
  ;;
*)
  echo "unknown case $case"; exit 2 ;;
esac
