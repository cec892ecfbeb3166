# Sourced by the tests that start the real program: a private data folder, the processes a test
# started stopped when it ends, and bounded polling.
# shellcheck shell=bash

data=$(mktemp -d)
started_pids=()
cleanup() {
  local pid
  for pid in "${started_pids[@]}"; do
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$data"
}
trap cleanup EXIT

fail() {
  echo "not ok - $*"
  for output in "$data"/*.out; do
    [ -e "$output" ] || continue
    echo "--- $(basename "$output"):"; tail -n 30 "$output" || true
  done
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

# The program as a user starts it, over this test's data folder, with no outside service configured
# (a command prefix, not a function: a function in the background would hide the program's pid).
orvane_env=(env XDG_DATA_HOME="$data" ORVANE_BACKEND_URL= ORVANE_DEEPGRAM_API_KEY= ORVANE_LLM_API_KEY=
  ORVANE_RELEASE_FEED_URL=)

# Starts the program in the background with the given arguments; its output goes to $data/<name>.out.
# Sets started_pid.
start_orvane() {
  local name=$1; shift
  "${orvane_env[@]}" "$orvane" "$@" >"$data/$name.out" 2>&1 &
  started_pid=$!
  started_pids+=("$started_pid")
}

visible_window_of() { xdotool search --onlyvisible --pid "$1" --name '^Orvane$' 2>/dev/null | head -n 1; }
has_visible_window() { [ -n "$(visible_window_of "$1")" ]; }
has_no_visible_window() { [ -z "$(visible_window_of "$1")" ]; }
log_file() { echo "$data/Orvane/logs/orvane.log"; }
log_has() { grep -q -- "$1" "$(log_file)" 2>/dev/null; }
# Whether the console output of the start called $1 has the text $2.
output_has() { grep -q -- "$2" "$data/$1.out" 2>/dev/null; }
