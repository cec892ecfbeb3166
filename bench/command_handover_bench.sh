#!/usr/bin/env bash
# A command's hand-over to the running Orvane, timed as a compositor key binding meets it (run it inside
# scripts/with-test-env, with a Release `orvane`):
#   bench/command_handover_bench.sh ORVANE [RUNS]
# The program runs hidden over a fresh data folder with no outside service configured; once its offline
# recognizer is loaded, `orvane start raw` and `orvane stop` are started in turn, RUNS times each
# (default 20), as a key's press and release would. Printed for each command, median and range: from
# process start to exit, and from process start to the bus delivering its HandleCommandLine call to the
# instance (the time a dbus-monitor stamps on it). With WAYLAND_DISPLAY set and DISPLAY unset the instance
# and the commands run natively on that Wayland compositor.
set -euo pipefail

orvane=$(realpath "$1") runs=${2:-20}
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  echo "run it inside scripts/with-test-env (or a desktop session)" >&2
  exit 2
fi
data=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$data"
}
trap cleanup EXIT

quiet_env=(env XDG_DATA_HOME="$data" ORVANE_BACKEND_URL= ORVANE_DEEPGRAM_API_KEY= ORVANE_LLM_API_KEY=
  ORVANE_RELEASE_FEED_URL=)
"${quiet_env[@]}" "$orvane" --hidden >"$data/instance.out" 2>&1 &
pids+=($!)
for _ in $(seq 600); do
  grep -q "STT: offline recognizer loaded" "$data/Orvane/logs/orvane.log" 2>/dev/null && break
  sleep 0.1
done
grep -q "STT: offline recognizer loaded" "$data/Orvane/logs/orvane.log" || { echo "the instance did not start" >&2; exit 1; }

dbus-monitor --session "type='method_call',member='HandleCommandLine'" >"$data/monitor" 2>&1 &
pids+=($!)
sleep 0.5

# One timed start: its start time, end time and command, one line.
timed() {
  local started=$EPOCHREALTIME
  "${quiet_env[@]}" "$orvane" "$@" >/dev/null 2>&1 || { echo "'orvane $*' failed" >&2; exit 1; }
  echo "$started $EPOCHREALTIME $*" >>"$data/starts"
}
for _ in $(seq "$runs"); do
  timed start raw
  sleep 0.5
  timed stop
  sleep 0.5
done
sleep 0.2

# The monitor's stamp of each call, in order ("method call time=SECONDS ...").
grep -o "method call time=[0-9.]*" "$data/monitor" | cut -d= -f2 >"$data/received"
[ "$(wc -l <"$data/received")" -eq "$(wc -l <"$data/starts")" ] ||
  { echo "the monitor saw $(wc -l <"$data/received") calls for $(wc -l <"$data/starts") starts" >&2; exit 1; }
paste -d' ' "$data/starts" "$data/received" >"$data/timed"

# The median and range of the milliseconds on standard input.
summary() {
  sort -n | awk '{ v[NR] = $1 }
    END { printf "median %6.1f ms   range %6.1f - %6.1f ms   (%d runs)\n",
          NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[1], v[NR], NR }'
}
# Lines: start, end, the command's words, receipt.
for command in "start raw" stop; do
  echo "orvane $command"
  first=${command%% *}
  echo "  start to exit     $(awk -v c="$first" '$3 == c { print ($2 - $1) * 1000 }' "$data/timed" | summary)"
  echo "  start to receipt  $(awk -v c="$first" '$3 == c { print ($NF - $1) * 1000 }' "$data/timed" | summary)"
done
