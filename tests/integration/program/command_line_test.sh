#!/usr/bin/env bash
# The program's command line where no desktop is needed:
#   command_line_test.sh ORVANE CASE
#   no-display  with neither DISPLAY nor WAYLAND_DISPLAY: one plain sentence, status 1, quickly; --help
#               and --version still work; an unknown command is a usage error
#   transcribe  a WAV of synthesised speech (16 kHz mono, and 44.1 kHz stereo) prints the sentence; a
#               truncated file and a file that is no WAV at all end non-zero with a message saying so
set -euo pipefail

orvane=$1 case=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "not ok - $*"; exit 1; }

# Runs the program with no display and no session bus (not even the test's own, where a running instance
# of another test may take the command line), over this test's data folder; sets status, out, err.
run() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS="unix:path=$data/no-bus" XDG_DATA_HOME="$data" \
    ORVANE_BACKEND_URL= ORVANE_DEEPGRAM_API_KEY= timeout 60 "$orvane" "$@" \
    >"$data/out" 2>"$data/err" || status=$?
  out=$(cat "$data/out") err=$(cat "$data/err")
}

case $case in
no-display)
  # Loading the program costs the same with and without a display (seconds in the sanitizer build):
  # what is measured is the time the no-display path adds to a plain --version, the best of two runs.
  best_of_two() {
    local best=""
    for _ in 1 2; do
      local started=$EPOCHREALTIME
      run "$@"
      local seconds; seconds=$(echo "$EPOCHREALTIME - $started" | bc)
      if [ -z "$best" ] || (( $(echo "$seconds < $best" | bc) )); then best=$seconds; fi
    done
    echo "$best"
  }
  loading=$(best_of_two --version)
  seconds=$(best_of_two)
  run
  [ "$status" -eq 1 ] || fail "status $status, expected 1; stderr: $err"
  [ "$err" = "Orvane needs a graphical session (X11 or Wayland): start it from your desktop, or use 'orvane transcribe FILE.wav', which needs none." ] ||
    fail "stderr is: $err"
  extra=$(echo "$seconds - $loading" | bc)
  (( $(echo "$extra < 0.5" | bc) )) || fail "took ${seconds}s, ${extra}s more than --version (${loading}s)"
  echo "ok - no display: one sentence, status 1, in ${seconds}s (${extra}s more than --version)"

  run --version
  [ "$status" -eq 0 ] && [[ "$out" =~ ^Orvane\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version: $status '$out' '$err'"
  run --help
  [ "$status" -eq 0 ] && [[ "$out" == *"toggle [raw|ai|note]"* ]] && [[ "$out" == *"--hidden"* ]] ||
    fail "--help: $status '$out' '$err'"
  echo "ok - --help and --version work without a display"

  run dance
  [ "$status" -eq 2 ] && [[ "$err" == *"Unknown command 'dance'"* ]] || fail "unknown command: $status '$err'"
  run toggle loud
  [ "$status" -eq 2 ] && [[ "$err" == *"Unknown mode 'loud'"* ]] || fail "unknown mode: $status '$err'"
  echo "ok - a command line that does not parse is a usage error"
  ;;
transcribe)
  sentence="Let me know if you have any questions about the budget."
  flite -voice rms -t "$sentence" -o "$data/speech.wav"
  sox -D "$data/speech.wav" -r 44100 -c 2 "$data/speech-stereo.wav"
  for file in speech.wav speech-stereo.wav; do
    run transcribe "$data/$file"
    [ "$status" -eq 0 ] || fail "$file: status $status; stderr: $err"
    [[ "${out,,}" == *questions* && "${out,,}" == *budget* ]] || fail "$file: printed '$out'"
    echo "ok - $file: printed '$out'"
  done
  [ ! -e "$data/Orvane/logs/orvane.log" ] || fail "transcribe wrote the log file"

  head -c 20000 "$data/speech.wav" >"$data/truncated.wav"
  run transcribe "$data/truncated.wav"
  [ "$status" -ne 0 ] && [[ "$err" == *"truncated"* ]] && [ -z "$out" ] || fail "truncated: $status '$out' '$err'"
  echo "ok - truncated: $err"
  echo "plain text, not sound" >"$data/text.wav"
  run transcribe "$data/text.wav"
  [ "$status" -ne 0 ] && [[ "$err" == *"RIFF/WAVE"* ]] || fail "not a WAV: $status '$err'"
  run transcribe "$data/missing.wav"
  [ "$status" -ne 0 ] && [[ "$err" == *"cannot open"* ]] || fail "missing file: $status '$err'"
  echo "ok - a file that is not a WAV, or is missing: $err"
  ;;
*) echo "unknown case $case"; exit 2 ;;
esac
