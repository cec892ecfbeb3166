#!/usr/bin/env bash
# Checks scripts/with-test-env: what a command finds inside it, and what is left once it returns.
#
#   tests/env/test_env_check.sh            runs the checks below, starting with-test-env itself
#   tests/env/test_env_check.sh --inside F checks the environment it runs in (used by the above);
#                                          writes the environment's pids, folder and display to F
#
# One line per check: "ok - ..." or "not ok - ..." followed by "#" lines saying what was seen.
# Exits 1 when any check failed.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
with_env=$root/scripts/with-test-env
mic_play=$root/scripts/test-mic-play
self=$here/$(basename "${BASH_SOURCE[0]}")

passed=0 failed=0
scratch=$(mktemp -d "${TMPDIR:-/tmp}/test_env_check.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT

ok() { echo "ok - $1"; passed=$((passed + 1)); }
not_ok() {  # not_ok DESCRIPTION [DETAIL...]
  echo "not ok - $1"
  shift
  local line
  for line in "$@"; do printf '#   %s\n' "$line"; done
  failed=$((failed + 1))
}

alive() {  # true while the process exists and is not a zombie
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

# Waits (at most SECONDS) for a background child to exit; sets status to its exit code, or 'running'.
wait_child() {  # wait_child SECONDS PID
  local i
  for ((i = 0; i < $1 * 20; i++)); do
    alive "$2" || { wait "$2"; status=$?; return 0; }
    sleep 0.05
  done
  status=running
}

# ---------------------------------------------------------------------------------------------
# Inside the environment

check_display() {
  local desc="X display $DISPLAY is 1280x800 and managed by openbox" wm name dims
  dims=$(timeout 5 xdpyinfo 2>&1 | awk '/dimensions:/ {print $2}')
  wm=$(timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>&1 | awk '/window id/ {print $NF}')
  [[ -n $wm ]] && name=$(timeout 5 xprop -id "$wm" _NET_WM_NAME 2>&1)
  if [[ $dims == 1280x800 && ${name:-} == *'"Openbox"'* ]]; then
    ok "$desc"
  else
    not_ok "$desc" "dimensions: '$dims'" "supporting WM window: '$wm'" "its name: '${name:-}'"
  fi
}

check_private_folders() {
  local desc="session state lives in this run's folder" bad=() var val
  local -A expect=(
    [HOME]="$ORVANE_TEST_ENV_DIR/"
    [XDG_RUNTIME_DIR]="$ORVANE_TEST_ENV_DIR/"
    [XDG_DATA_HOME]="$ORVANE_TEST_ENV_DIR/"
    [XDG_CONFIG_HOME]="$ORVANE_TEST_ENV_DIR/"
    [DBUS_SESSION_BUS_ADDRESS]="unix:path=$ORVANE_TEST_ENV_DIR/"
    [PULSE_SERVER]="unix:$ORVANE_TEST_ENV_DIR/"
    [ORVANE_TEST_MIC_FIFO]="$ORVANE_TEST_ENV_DIR/"
  )
  for var in "${!expect[@]}"; do
    val=${!var:-}
    [[ $val == "${expect[$var]}"* ]] || bad+=("$var='$val' does not start with '${expect[$var]}'")
  done
  [[ $(stat -c %a "$XDG_RUNTIME_DIR" 2>&1) == 700 ]] || bad+=("XDG_RUNTIME_DIR is not 0700")
  if ((${#bad[@]} == 0)); then ok "$desc"; else not_ok "$desc" "${bad[@]}"; fi
}

check_secrets() {
  local desc="secret-tool stores and reads back a value in the login keyring, without a prompt"
  local value="value-$SRANDOM-ünïcode" got out
  if ! out=$(printf '%s' "$value" | timeout 5 secret-tool store --label="test_env_check" orvane-check secrets 2>&1); then
    not_ok "$desc" "store failed: $out"
    return
  fi
  got=$(timeout 5 secret-tool lookup orvane-check secrets 2>&1)
  timeout 5 secret-tool clear orvane-check secrets
  if [[ $got == "$value" && -f $XDG_DATA_HOME/keyrings/login.keyring ]]; then
    ok "$desc"
  else
    not_ok "$desc" "stored '$value', read back '$got'" \
      "keyrings: $(find "$XDG_DATA_HOME/keyrings" 2>&1 | tr '\n' ' ')"
  fi
}

check_no_activation() {
  # Services installed on the machine must stay unknown on this bus: once activated they would
  # outlive the run, and the keyring's prompter would put up a dialog that waits for a person.
  local desc="the session bus activates no installed service" name out bad=()
  for name in org.gnome.keyring.SystemPrompter org.a11y.Bus; do
    out=$(timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.StartServiceByName "string:$name" uint32:0 2>&1)
    [[ $out == *ServiceUnknown* ]] || bad+=("$name: $out")
  done
  if ((${#bad[@]} == 0)); then ok "$desc"; else not_ok "$desc" "${bad[@]}"; fi
}

check_default_source() {
  local desc="the default source is pipemic" got
  got=$(timeout 5 pactl get-default-source 2>&1)
  if [[ $got == pipemic ]]; then ok "$desc"; else not_ok "$desc" "pactl get-default-source: $got"; fi
}

# Records the default source while test-mic-play plays a tone: with no writer the microphone
# delivers nothing, so the recording must be exactly lead silence + tone + tail silence.
check_microphone() {
  local desc="the default source delivers what test-mic-play plays, bit for bit"
  local t=$scratch/mic rec i out expected_size got_size
  mkdir -p "$t"
  if ! out=$(sox -n -r 16000 -c 1 -b 16 "$t/tone.wav" synth 0.5 sine 440 2>&1); then
    not_ok "$desc" "sox could not make the tone: $out"
    return
  fi
  { head -c 9600 /dev/zero; sox "$t/tone.wav" -t raw -; head -c 16000 /dev/zero; } >"$t/expected.raw"
  expected_size=$(stat -c %s "$t/expected.raw")

  timeout 15 parecord --raw --format=s16le --rate=16000 --channels=1 --latency-msec=20 \
    >"$t/got.raw" 2>"$t/parecord.err" &
  rec=$!
  for ((i = 0; i < 100; i++)); do
    [[ -n $(pactl list short source-outputs 2>/dev/null) ]] && break
    alive "$rec" || break
    sleep 0.05
  done
  if ! out=$(timeout 10 "$mic_play" "$t/tone.wav" --lead-ms 300 --tail-ms 500 2>&1); then
    kill "$rec" 2>/dev/null
    wait "$rec"
    not_ok "$desc" "test-mic-play failed: $out"
    return
  fi
  for ((i = 0; i < 100; i++)); do
    (($(stat -c %s "$t/got.raw") >= expected_size)) && break
    alive "$rec" || break
    sleep 0.05
  done
  kill "$rec" 2>/dev/null
  wait "$rec"
  got_size=$(stat -c %s "$t/got.raw")
  if cmp -s "$t/got.raw" "$t/expected.raw"; then
    ok "$desc"
  else
    not_ok "$desc" "recorded $got_size bytes, expected $expected_size" \
      "non-zero bytes recorded: $(tr -d '\0' <"$t/got.raw" | wc -c) (tone has $(tr -d '\0' <"$t/expected.raw" | wc -c))" \
      "first difference: $(cmp "$t/got.raw" "$t/expected.raw" 2>&1)" \
      "parecord: $(tr '\n' ' ' <"$t/parecord.err")"
  fi
}

inside() {
  printf '%s\n%s\n%s\n' "$ORVANE_TEST_ENV_PIDS" "$ORVANE_TEST_ENV_DIR" "$DISPLAY" >"$1"
  check_display
  check_private_folders
  check_secrets
  check_no_activation
  check_default_source
  check_microphone
  echo "$passed $failed" >>"$1"
  ((failed == 0))
}

if [[ ${1:-} == --inside ]]; then
  inside "$2"
  exit
fi

# ---------------------------------------------------------------------------------------------
# Outside: start the environment, then check that it is gone

report=$scratch/inside.txt
"$with_env" "$self" --inside "$report"
rc=$?
inner_passed="" inner_failed=""
[[ -s $report ]] && { read -r env_pids; read -r env_dir; read -r env_display; read -r inner_passed inner_failed; } <"$report"
if [[ -n $inner_failed ]]; then
  # The checks inside printed their own lines.
  passed=$((passed + inner_passed)) failed=$((failed + inner_failed))
  ((rc == 0 || inner_failed > 0)) || not_ok "with-test-env passed on the checks' exit status" "it exited with $rc"
else
  not_ok "with-test-env ran the checks inside the environment" "it exited with status $rc before they finished"
fi

# leftovers_of PIDS DIR DISPLAY: what a finished run left behind, one line each, after waiting up to
# 5 s for it to go (a watchdog may still be cleaning up); prints nothing when all is gone.
leftovers_of() {
  local pids pid i left
  read -ra pids <<<"$1"
  for ((i = 0; i < 100; i++)); do
    left=()
    for pid in "${pids[@]}"; do
      alive "$pid" && left+=("still running: $(ps -o pid=,args= -p "$pid")")
    done
    [[ -n $2 && -e $2 ]] && left+=("folder still there: $2")
    [[ -n $3 && -e /tmp/.X11-unix/X${3#:} ]] && left+=("X socket still there: /tmp/.X11-unix/X${3#:}")
    ((${#left[@]} == 0)) && return 0
    sleep 0.05
  done
  printf '%s\n' "${left[@]}"
}

if [[ -s $report ]]; then
  desc="nothing is left after a run (pids $env_pids)"
  mapfile -t left < <(leftovers_of "$env_pids" "$env_dir" "$env_display")
  if ((${#left[@]} == 0)); then ok "$desc"; else not_ok "$desc" "${left[@]}"; fi
fi

# The command's exit status comes back unchanged, whatever way the command ends.
cmd=()
while IFS='|' read -r want what words; do
  eval "cmd=($words)"
  "$with_env" "${cmd[@]}" >/dev/null 2>"$scratch/stderr"
  got=$?
  desc="exit status $want of a command that $what is passed on"
  if ((got == want)); then ok "$desc"; else not_ok "$desc" "got $got" "stderr: $(tail -n 3 "$scratch/stderr")"; fi
done <<'EOF'
7|exits 7|sh -c 'exit 7'
127|cannot be found|/nonexistent/command
143|is killed by SIGTERM|sh -c 'kill -TERM $$'
EOF

# Nesting, as when the whole test suite runs inside one environment: the inner run gets a display and
# folders of its own, and its exit status passes through both.
cat >"$scratch/nested.sh" <<'EOF'
echo "$DISPLAY $ORVANE_TEST_ENV_DIR $ORVANE_TEST_ENV_PIDS" >"$1/outer"
"$2" sh -c 'echo "$DISPLAY $ORVANE_TEST_ENV_DIR $ORVANE_TEST_ENV_PIDS" >"$1/inner"; exit 5' sh "$1"
EOF
"$with_env" bash "$scratch/nested.sh" "$scratch" "$with_env" >/dev/null 2>"$scratch/stderr"
rc=$?
read -r outer_display outer_dir outer_pids <"$scratch/outer" 2>/dev/null
read -r inner_display inner_dir inner_pids <"$scratch/inner" 2>/dev/null
desc="a nested run gets its own display and folder, and passes the exit status through"
if [[ $rc == 5 && -n ${inner_display:-} && $inner_display != "${outer_display:-}" && $inner_dir != "${outer_dir:-}" ]]; then
  ok "$desc"
else
  not_ok "$desc" "exit status $rc (want 5)" "outer: ${outer_display:-?} ${outer_dir:-?}" \
    "inner: ${inner_display:-?} ${inner_dir:-?}" "stderr: $(tail -n 3 "$scratch/stderr")"
fi
mapfile -t left < <(leftovers_of "${outer_pids:-} ${inner_pids:-}" "${outer_dir:-}" "${outer_display:-}"
  leftovers_of "" "${inner_dir:-}" "${inner_display:-}")
desc="nothing is left after a nested run"
if ((${#left[@]} == 0)); then ok "$desc"; else not_ok "$desc" "${left[@]}"; fi

# A component that cannot start: with-test-env names it, runs nothing, exits 125 and stops the rest.
mkdir -p "$scratch/fakebin"
cat >"$scratch/fakebin/pulseaudio" <<EOF
#!/bin/sh
echo "\$ORVANE_TEST_ENV_PIDS|\$ORVANE_TEST_ENV_DIR|\$DISPLAY" >"$scratch/started"
echo "fake pulseaudio: no sound today" >&2
exit 1
EOF
chmod +x "$scratch/fakebin/pulseaudio"
PATH=$scratch/fakebin:$PATH "$with_env" touch "$scratch/ran" >/dev/null 2>"$scratch/stderr"
rc=$?
IFS='|' read -r s_pids s_dir s_display <"$scratch/started" 2>/dev/null
mapfile -t left < <(leftovers_of "${s_pids:-}" "${s_dir:-}" "${s_display:-}")
desc="a component that fails to start is named, the command is not run, exit 125, nothing left"
if [[ $rc == 125 && ! -e $scratch/ran && -n ${s_pids:-} ]] && ((${#left[@]} == 0)) \
  && grep -q 'pulseaudio failed to start' "$scratch/stderr" && grep -q 'no sound today' "$scratch/stderr"; then
  ok "$desc"
else
  not_ok "$desc" "exit status $rc" "command ran: $([[ -e $scratch/ran ]] && echo yes || echo no)" \
    "pids when the fake started: ${s_pids:-?}" "${left[@]}" "stderr: $(tr '\n' ' ' <"$scratch/stderr")"
fi

# Stopped from outside while the command runs: by SIGTERM (traps clean up) and by SIGKILL (its
# watchdog cleans up). Either way the command and every component go.
for sig in TERM KILL; do
  rm -f "$scratch/running"
  # shellcheck disable=SC2016  # expanded by the inner sh
  "$with_env" sh -c 'echo "$ORVANE_TEST_ENV_PIDS|$ORVANE_TEST_ENV_DIR|$DISPLAY|$$" >"$1.tmp" && mv "$1.tmp" "$1"; exec sleep 60' \
    sh "$scratch/running" >/dev/null 2>"$scratch/stderr" &
  env_pid=$!
  for ((i = 0; i < 300; i++)); do
    [[ -s $scratch/running ]] && break
    alive "$env_pid" || break
    sleep 0.05
  done
  IFS='|' read -r r_pids r_dir r_display r_cmd <"$scratch/running" 2>/dev/null
  # (quietly: bash would report the job's death by SIGKILL on stderr)
  { kill -"$sig" "$env_pid"; wait_child 15 "$env_pid"; } 2>/dev/null
  mapfile -t left < <(leftovers_of "${r_pids:-} ${r_cmd:-}" "${r_dir:-}" "${r_display:-}")
  if [[ $sig == TERM ]]; then want=143; else want=137; fi
  desc="SIG$sig to with-test-env while the command runs stops it all (exit $want)"
  if [[ $status == "$want" && -n ${r_cmd:-} ]] && ((${#left[@]} == 0)); then
    ok "$desc"
  else
    not_ok "$desc" "exit status $status" "pids: ${r_pids:-?}, command ${r_cmd:-?}" "${left[@]}" \
      "stderr: $(tr '\n' ' ' <"$scratch/stderr")"
    # Leave nothing behind even so (SIGTERM: Xvfb then removes its socket).
    [[ $status == running ]] && kill -KILL "$env_pid"
    for pid in ${r_pids:-} ${r_cmd:-}; do alive "$pid" && kill -TERM "$pid"; done
  fi
done

echo "test_env_check: $passed passed, $failed failed"
((failed == 0))
