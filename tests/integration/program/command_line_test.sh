#!/usr/bin/env bash
# The program's command line where no desktop is needed:
#   command_line_test.sh ORVANE CASE
#   no-display  with neither DISPLAY nor WAYLAND_DISPLAY: one plain sentence, status 1, quickly; --help
#               and --version still work; an unknown command is a usage error
#   transcribe  a WAV of synthesised speech (16 kHz mono, and 44.1 kHz stereo) prints the sentence, with
#               no word of the keyring though there is none; a truncated file and a file that is no WAV at
#               all end non-zero with a message saying so
#   platform-plugin
#               where the Qt platform plugin the session needs is not installed, or QT_QPA_PLATFORM names
#               one that is not: one sentence saying what to install, status 1, no abort; a start whose
#               plugin is there, in Qt's folder or one QT_PLUGIN_PATH or QT_QPA_PLATFORM_PLUGIN_PATH
#               names, runs (ORVANE_TEST_QT_PLUGINS: Qt's plugin folder)
set -euo pipefail

orvane=$1 case=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "not ok - $*"; exit 1; }

# The program a start runs, and the environment assignments it adds.
program=$orvane extra_env=()
# Sets `command`: the program with no display, no session bus (not even the test's own, which a running
# instance of another test may be on) and no choice of Qt's, over this test's data folder.
prepare() {
  command=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH
    DBUS_SESSION_BUS_ADDRESS="unix:path=$data/no-bus" XDG_DATA_HOME="$data" ORVANE_BACKEND_URL=
    ORVANE_DEEPGRAM_API_KEY= "${extra_env[@]}" "$program")
}

# Runs the program to its end; sets status, out, err.
run() {
  status=0
  prepare
  timeout 60 "${command[@]}" "$@" </dev/null >"$data/out" 2>"$data/err" || status=$?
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
    # No session bus here, so no keyring: the offline engine needs no key, so none is looked for.
    [[ "${err,,}" != *"secret store"* && "${err,,}" != *keyring* ]] || fail "$file: stderr is: $err"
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
platform-plugin)
  qt_plugins=${ORVANE_TEST_QT_PLUGINS:?the folder of the installed Qt plugins}
  # A copy of the program whose qt.conf gives Qt an empty plugin folder: as if none were installed.
  mkdir -p "$data/bin" "$data/no-plugins"
  ln "$orvane" "$data/bin/orvane" 2>/dev/null || cp "$orvane" "$data/bin/orvane"
  printf '[Paths]\nPlugins = %s\n' "$data/no-plugins" >"$data/bin/qt.conf"
  bare=$data/bin/orvane

  # PROGRAM|ENVIRONMENT|the sentence after "Orvane cannot open its window: "
  while IFS='|' read -r which environment expected; do
    if [ "$which" = bare ]; then program=$bare; else program=$orvane; fi
    read -ra extra_env <<<"$environment"
    run
    [ "$status" -eq 1 ] || fail "$which $environment: status $status, expected 1; stderr: $err"
    # shellcheck disable=SC2053 # the expected sentence may hold a pattern
    [[ "$err" == "Orvane cannot open its window: "$expected ]] || fail "$which $environment: stderr is: $err"
    echo "ok - $which $environment: $err"
  done <<'CASES'
bare|WAYLAND_DISPLAY=wayland-test|Qt's platform plugin 'wayland' is not installed; install the package qt6-wayland.
bare|WAYLAND_DISPLAY=wayland-test DISPLAY=:99|Qt's platform plugin 'xcb' is not installed; install the package libqt6gui6.
bare|DISPLAY=:99 QT_QPA_PLATFORM=wayland|QT_QPA_PLATFORM asks for Qt's platform plugin 'wayland', which is not installed; install the package qt6-wayland.
installed|WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=cocoa|QT_QPA_PLATFORM asks for Qt's platform plugin 'cocoa', which is not installed; installed are *'xcb'*
CASES

  # A start whose plugin is found goes on to the window (offscreen here: the test has no display) and
  # keeps running; the first line of its log file shows it came that far.
  started() { grep -q "Logger initialized" "$data/Orvane/logs/orvane.log" 2>/dev/null; }
  while IFS='|' read -r which environment; do
    if [ "$which" = bare ]; then program=$bare; else program=$orvane; fi
    read -ra extra_env <<<"$environment"
    rm -rf "$data/Orvane"
    prepare
    "${command[@]}" </dev/null >"$data/out" 2>"$data/err" &
    pid=$!
    for _ in $(seq 600); do
      if started || ! kill -0 "$pid" 2>/dev/null; then break; fi
      sleep 0.1
    done
    if ! started; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" || true
      fail "$which $environment did not start: $(cat "$data/err")"
    fi
    kill "$pid"
    wait "$pid" || true
    echo "ok - $which $environment: starts"
  done <<CASES
installed|WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=offscreen
bare|WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=$qt_plugins
bare|WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORM_PLUGIN_PATH=$qt_plugins/platforms
CASES
  ;;
*) echo "unknown case $case"; exit 2 ;;
esac
