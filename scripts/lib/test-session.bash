# Sourced by scripts/with-test-env and tests/desktop/wayland/with-compositor: the life of a throwaway
# session of background components around one command.
#
#   session_begin PREFIX      makes the session's folder ($dir, with logs/ and ready/), sets the traps and
#                             starts the watchdog; exits 125 when the folder cannot be made
#   launch NAME STDIN CMD...  starts a component; fd 3 of CMD goes to $dir/ready/NAME
#   await NAME CHECK...       waits (bounded) until CHECK succeeds, or fails the set-up
#   fail NAME REASON          says why NAME did not start, shows its log's tail, exits 125
#   stray_marker ENTRY        at the end, also stops every process whose environment holds ENTRY
#                             ("NAME=value"): programs a component started in a session of their own
#   session_ready             says how long the set-up took (with ORVANE_TEST_ENV_VERBOSE=1)
#   session_run CMD...        runs the command and exits with its status
#
# The caller sets prog (its name in messages) and may set pids_variable (the name of a variable exported
# with the components' pids). Every component is stopped at exit, newest first; SIGINT, SIGTERM and SIGHUP
# stop the command and exit 130, 143 and 129; a watchdog cleans up after a SIGKILL. The folder goes at
# exit unless ORVANE_TEST_ENV_KEEP_LOGS=1.
# Functions below are called through traps and through await/launch, which shellcheck cannot follow.
# shellcheck disable=SC2317
# shellcheck shell=bash

: "${prog:?set prog before sourcing test-session.bash}"
readonly ready_timeout_s=10   # longest wait for one component to become ready
readonly stop_timeout_s=3     # longest wait for one process to exit after SIGTERM, before SIGKILL

names=()          # started components, in start order
pids=()           # their pids, same order
cmd_pid=""
watchdog_pid=""
signalled=0
cleaned=0
timings=""
declare -A started_at=()   # when each component was launched (µs)
pids_variable=${pids_variable:-}

say() { printf '%s: %s\n' "$prog" "$*" >&2; }

now_us() { local t=$EPOCHREALTIME; now=$((10#${t//[.,]/})); }

# Sleeps without forking: a read on a FIFO that nobody writes to, with a time-out.
nap() { read -r -t "$1" -u "$nap_fd" _ || true; }

# True while the process exists and is not a zombie.
alive() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

log_tail() {  # log_tail NAME LINES: prints the last lines of a component's log, indented
  local f=$dir/logs/$1.log
  [[ -s $f ]] || return 0
  echo "--- end of the $1 log:" >&2
  tail -n "$2" "$f" | sed 's/^/    /' >&2
}

fail() {  # fail NAME REASON: one line naming the component, its log's tail, then exit 125
  say "$1 failed to start: $2"
  log_tail "$1" 20
  exit 125
}

record() {  # keeps the pid list in the environment and on disk (for the watchdog)
  [[ -n $pids_variable ]] && export "$pids_variable=${pids[*]}"
  local i
  for i in "${!pids[@]}"; do echo "${pids[i]} ${names[i]}"; done >"$dir/pids"
}

launch() {  # launch NAME STDIN CMD...: starts a component in the background; fd 3 goes to ready/NAME
  local name=$1 input=$2
  shift 2
  "$@" <"$input" >"$dir/logs/$name.log" 2>&1 3>"$dir/ready/$name" &
  names+=("$name")
  pids+=("$!")
  record
  now_us
  started_at[$name]=$now
}

pid_of() {  # pid_of NAME: sets pid to that of the component started last under that name
  local i
  for ((i = ${#names[@]} - 1; i >= 0; i--)); do
    [[ ${names[i]} == "$1" ]] && { pid=${pids[i]}; return 0; }
  done
  return 1
}

forget_last() { unset 'names[-1]' 'pids[-1]'; record; }

# await NAME CHECK...: polls CHECK until it succeeds; fails if the component exits or time runs out.
# Components may start together and be awaited later, in any order.
await() {
  local name=$1 pid deadline
  pid_of "$name"
  shift
  now_us
  deadline=$((now + ready_timeout_s * 1000000))
  until "$@" >/dev/null 2>&1; do
    alive "$pid" || { wait "$pid"; fail "$name" "exited with status $? during start-up"; }
    now_us
    ((now < deadline)) || fail "$name" "not ready after ${ready_timeout_s} s (waited for: $*)"
    nap 0.02
  done
  now_us
  timings+=" $name $(((now - started_at[$name]) / 1000)) ms,"
}

stop_pid() {  # stop_pid PID NAME: SIGTERM, a bounded wait, then SIGKILL; reaps it when it is our child
  local pid=$1 name=$2 i
  if alive "$pid"; then
    kill -TERM "$pid" 2>/dev/null
    for ((i = 0; i < stop_timeout_s * 50; i++)); do
      alive "$pid" || break
      nap 0.02
    done
    if alive "$pid"; then
      say "$name (pid $pid) still running ${stop_timeout_s} s after SIGTERM; sending SIGKILL"
      kill -KILL "$pid" 2>/dev/null
      for ((i = 0; i < 100; i++)); do
        alive "$pid" || break
        nap 0.02
      done
    fi
  fi
  alive "$pid" || wait "$pid" 2>/dev/null
  return 0
}

stray_marker() { echo "$1" >>"$dir/strays"; }

stop_strays() {  # stops what is left of the processes carrying a marked environment entry
  [[ -s $dir/strays ]] || return 0
  local marker file pid
  while IFS= read -r marker; do
    while IFS= read -r file; do
      pid=${file#/proc/}
      stop_pid "${pid%/environ}" "a program of the session"
    done < <(grep -lzxF -e "$marker" /proc/[0-9]*/environ 2>/dev/null)
  done <"$dir/strays"
}

cleanup() {
  (( cleaned )) && return
  cleaned=1
  trap '' INT TERM HUP
  [[ -n $watchdog_pid ]] && { kill -KILL "$watchdog_pid" 2>/dev/null; wait "$watchdog_pid" 2>/dev/null; }
  local i
  if [[ -n $cmd_pid ]] && ((!signalled)); then
    # A component that died under CMD explains many a failure: say so once, with its log.
    for i in "${!pids[@]}"; do
      alive "${pids[i]}" && continue
      say "${names[i]} (pid ${pids[i]}) exited while the command was running"
      log_tail "${names[i]}" 20
    done
  fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop_pid "${pids[i]}" "${names[i]}"; done
  stop_strays
  [[ -n ${nap_fd:-} ]] && exec {nap_fd}<&-
  if [[ ${ORVANE_TEST_ENV_KEEP_LOGS:-0} == 1 ]]; then
    say "kept $dir"
  else
    rm -rf "$dir"
  fi
}

on_signal() {  # on_signal NAME CODE
  trap '' INT TERM HUP
  signalled=1
  say "caught SIG$1; stopping"
  [[ -n $cmd_pid ]] && stop_pid "$cmd_pid" "$1"
  exit "$2"
}

# The watchdog outlives us only if we are killed without a chance to clean up (SIGKILL):
# it then stops the command and the components, newest first, and removes the folder.
# It ignores the signals we trap; we stop it with SIGKILL.
watchdog() {
  trap '' INT TERM HUP
  exec >/dev/null 2>&1
  local main=$1 pid name list=()
  while alive "$main"; do nap 0.5; done
  while read -r pid name; do list=("$pid" "${list[@]}"); done <"$dir/pids"
  for pid in "${list[@]}"; do stop_pid "$pid" component; done
  stop_strays
  [[ ${ORVANE_TEST_ENV_KEEP_LOGS:-0} == 1 ]] || rm -rf "$dir"
}

session_begin() {  # session_begin PREFIX
  local base=${TMPDIR:-/tmp}
  ((${#base} <= 60)) || base=/tmp   # unix socket paths are limited to 107 bytes
  dir=$(mktemp -d "$base/$1.XXXXXX") || { say "cannot create a temporary folder in $base"; exit 125; }
  if ! { mkdir "$dir/logs" "$dir/ready" && mkfifo "$dir/nap" && exec {nap_fd}<>"$dir/nap"; }; then
    say "cannot prepare $dir"
    rm -rf "$dir"
    exit 125
  fi
  : >"$dir/pids"

  trap cleanup EXIT
  trap 'on_signal INT 130' INT
  trap 'on_signal TERM 143' TERM
  trap 'on_signal HUP 129' HUP

  watchdog "$$" &
  watchdog_pid=$!

  now_us
  t_begin=$now
}

session_ready() {
  now_us
  [[ ${ORVANE_TEST_ENV_VERBOSE:-0} == 1 ]] && say "ready in $(((now - t_begin) / 1000)) ms:${timings%,}"
  return 0
}

# The command. In the background so that our traps run at once; with its own stdin and with
# SIGINT/SIGQUIT restored (a background job would otherwise ignore them).
session_run() {
  env --default-signal=INT,QUIT -- "$@" <&0 &
  cmd_pid=$!
  echo "$cmd_pid command" >>"$dir/pids"   # the watchdog stops it first
  wait "$cmd_pid"
  local rc=$? name
  if ((rc != 0)); then
    say "command exited with status $rc; component logs follow"
    for name in "${names[@]}"; do log_tail "$name" 10; done
  fi
  exit "$rc"
}

# A D-Bus session bus that activates no services, so nothing is ever started behind our back.
# write_bus_config FILE ADDRESS [ADDRESS...]; the users named in bus_users may connect besides our own.
write_bus_config() {
  local file=$1 address user
  shift
  {
    cat <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
EOF
    for address; do echo "  <listen>$address</listen>"; done
    echo '  <auth>EXTERNAL</auth>'
    echo '  <policy context="default">'
    for user in ${bus_users:-}; do echo "    <allow user=\"$user\"/>"; done
    cat <<'EOF'
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  } >"$file"
}
