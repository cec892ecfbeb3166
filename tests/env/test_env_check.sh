#!/usr/bin/env bash
# Checks scripts/with-test-env: what a command finds inside it, and what is left once it returns.
#
#   tests/env/test_env_check.sh            runs the checks below, starting with-test-env itself
#   tests/env/test_env_check.sh --inside F checks the environment it runs in (used by the above);
#                                          writes the environment's pids, folder and displays to F
#   tests/env/test_env_check.sh --in-compositor KIND BUS FOLDER
#                                          checks a with-compositor session (used by --inside)
#
# ORVANE_PASTE_TARGET (set by ctest) names a Qt program of the build tree: the Qt window on Wayland and
# the build-tree program a key binding runs; without it those two checks are skipped.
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

# ---------------------------------------------------------------------------------------------
# Inside the environment: the Wayland sessions (headless sway; mutter and weston in with-compositor)

wayland_tools=$root/tests/desktop/wayland
gtk_target=$wayland_tools/gtk_paste_target.py
typed="typed on Wayland: ünï"

skip() { echo "ok - $1 # SKIP $2"; }

wait_until() {  # wait_until SECONDS CHECK...: polls CHECK every 50 ms; false when the time runs out
  local i
  for ((i = 0; i < $1 * 20; i++)); do
    "${@:2}" && return 0
    sleep 0.05
  done
  return 1
}

file_holds() { [[ -f $1 && $(<"$1") == "$2" ]]; }

# stop_all PID...: SIGTERM, then waits up to 3 s for each
stop_all() {
  local pid
  kill -TERM "$@" 2>/dev/null
  for pid; do wait_child 3 "$pid"; done
}

sway() { timeout 5 swaymsg -s "$ORVANE_TEST_SWAYSOCK" "$@"; }

# The focused window of the sway session as "title|shell" (shell: xdg_shell or xwayland).
sway_focused() { sway -t get_tree -r | jq -r '.. | objects | select(.focused? == true) | "\(.name)|\(.shell // "")"'; }
sway_focuses() { [[ $(sway_focused 2>/dev/null) == "$1" ]]; }

check_sway_session() {
  local desc="sway runs as $ORVANE_TEST_WAYLAND_USER, described by ORVANE_TEST_SWAY_*, unseen by X11 clients"
  local bad=() runtime=${ORVANE_TEST_SWAY_WAYLAND_DISPLAY%/*} socket_name sway_pid user
  [[ -S $ORVANE_TEST_SWAY_WAYLAND_DISPLAY && -S $ORVANE_TEST_SWAYSOCK ]] \
    || bad+=("not sockets: '$ORVANE_TEST_SWAY_WAYLAND_DISPLAY' '$ORVANE_TEST_SWAYSOCK'")
  [[ $runtime == "$ORVANE_TEST_ENV_DIR/"* && $(stat -c '%a %U' "$runtime") == "700 $ORVANE_TEST_WAYLAND_USER" ]] \
    || bad+=("sway's runtime folder: $(stat -c '%n %a %U' "$runtime" 2>&1)")
  socket_name=${ORVANE_TEST_SWAYSOCK##*/}   # sway-ipc.UID.PID.sock
  IFS=. read -r _ _ sway_pid _ <<<"$socket_name"
  user=$(ps -o user= -p "$sway_pid")
  [[ $user == "$ORVANE_TEST_WAYLAND_USER" ]] && { ((EUID != 0)) || [[ $user != root ]]; } \
    || bad+=("sway (pid $sway_pid) runs as '$user'")
  [[ $ORVANE_TEST_SWAY_DISPLAY =~ ^:[0-9]+$ && -s $ORVANE_TEST_SWAY_XAUTHORITY ]] \
    || bad+=("Xwayland: display '$ORVANE_TEST_SWAY_DISPLAY', authority '$ORVANE_TEST_SWAY_XAUTHORITY'")
  [[ -z ${WAYLAND_DISPLAY:-} && $XDG_SESSION_TYPE == x11 && $DISPLAY != "$ORVANE_TEST_SWAY_DISPLAY" ]] \
    || bad+=("the X11 view changed: WAYLAND_DISPLAY='${WAYLAND_DISPLAY:-}' XDG_SESSION_TYPE=$XDG_SESSION_TYPE DISPLAY=$DISPLAY")
  [[ $(sway -t get_outputs -r | jq -r '.[0].current_mode | "\(.width)x\(.height)"') == 1280x800 ]] \
    || bad+=("outputs: $(sway -t get_outputs -r 2>&1 | tr -d '\n' | head -c 300)")
  if ((${#bad[@]} == 0)); then ok "$desc"; else not_ok "$desc" "${bad[@]}"; fi
}

# start_window KIND TITLE OUT: starts a window of that kind as root in the sway session, its typed text
# going to OUT; sets pid.
start_window() {
  local wayland=(env WAYLAND_DISPLAY="$ORVANE_TEST_SWAY_WAYLAND_DISPLAY")
  # shellcheck disable=SC2016  # expanded by the inner sh
  case $1 in
    foot) "${wayland[@]}" foot --title "$2" sh -c 'cat >"$1"' sh "$3" ;;
    gtk) "${wayland[@]}" GDK_BACKEND=wayland "$gtk_target" --title "$2" --out "$3" ;;
    qt) "${wayland[@]}" QT_QPA_PLATFORM=wayland "$ORVANE_PASTE_TARGET" --out "$3" ;;
    xterm) env DISPLAY="$ORVANE_TEST_SWAY_DISPLAY" XAUTHORITY="$ORVANE_TEST_SWAY_XAUTHORITY" \
      xterm -T "$2" -e sh -c 'cat >"$1"' sh "$3" ;;
  esac >"$scratch/$1.log" 2>&1 &
  pid=$!
}

# Each window appears and takes the focus, and keys typed with wtype arrive in it. With no keyboard
# on the headless seat, clients bind theirs only when one appears, and the first keys of a wtype
# would be lost: a wtype that waits keeps one on the seat meanwhile.
check_sway_windows() {
  local kind title shell desc out keyboard
  WAYLAND_DISPLAY=$ORVANE_TEST_SWAY_WAYLAND_DISPLAY wtype -s 60000 &
  keyboard=$!
  while IFS='|' read -r kind title shell; do
    desc="$kind ($shell) appears focused in sway's tree, and text typed with wtype arrives"
    if [[ $kind == qt && -z ${ORVANE_PASTE_TARGET:-} ]]; then
      skip "$desc" "ORVANE_PASTE_TARGET is not set (ctest sets it)"
      continue
    fi
    out=$scratch/$kind.txt
    start_window "$kind" "$title" "$out"
    if ! wait_until 10 sway_focuses "$title|$shell"; then
      not_ok "$desc" "focused after 10 s: '$(sway_focused 2>&1)'" "its output: $(tail -n 3 "$scratch/$kind.log")"
    else
      WAYLAND_DISPLAY=$ORVANE_TEST_SWAY_WAYLAND_DISPLAY wtype "$typed"$'\n'
      if wait_until 5 file_holds "$out" "$typed"; then
        ok "$desc"
      else
        not_ok "$desc" "typed '$typed', it holds '$(cat "$out" 2>&1)'"
      fi
    fi
    stop_all "$pid"
  done <<'EOF'
foot|foot on sway|xdg_shell
gtk|GTK target on sway|xdg_shell
qt|Paste target|xdg_shell
xterm|xterm on sway|xwayland
EOF
  stop_all "$keyboard"
}

# A hold-to-talk binding: the press and the release of Super+Shift+A run their commands, as the
# Wayland user, which reach this run's bus and can run a program of the build tree.
check_sway_bindings() {
  local desc="sway runs a --no-repeat binding on the chord's press and a --release one on its release"
  local desc2="a binding's command runs as $ORVANE_TEST_WAYLAND_USER, reaches the test bus and runs a build-tree program"
  local hook=$scratch/binding.sh results=$scratch/bindings event wtype_pid bad=() held=""
  install -d -m 700 -o "$ORVANE_TEST_WAYLAND_USER" "$results"
  cat >"$hook" <<'EOF'
#!/bin/sh
# binding.sh EVENT FOLDER [PROGRAM]: records who runs a binding's command and what it can reach
{
  echo "user=$(id -un)"
  timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames | grep -q '"org.freedesktop.secrets"' && echo bus=reached
  [ -z "$3" ] || QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$3" --no-such-option 2>&1 \
    | grep -q no-such-option && echo build=ran
} >"$2/$1.tmp" 2>&1
mv "$2/$1.tmp" "$2/$1"
EOF
  chmod 755 "$hook"
  chmod 711 "$scratch"
  sway -- bindsym --no-repeat Mod4+Shift+a exec "$hook press $results ${ORVANE_PASTE_TARGET:-}" >/dev/null
  sway -- bindsym --release Mod4+Shift+a exec "$hook release $results ${ORVANE_PASTE_TARGET:-}" >/dev/null

  WAYLAND_DISPLAY=$ORVANE_TEST_SWAY_WAYLAND_DISPLAY wtype -M logo -M shift -P a -s 1500 -p a -m shift -m logo &
  wtype_pid=$!
  # While the chord is held: the press has run, the release has not.
  wait_until 1 test -f "$results/press" && [[ ! -e $results/release ]] && held=yes
  wait_child 5 "$wtype_pid"
  wait_until 3 test -f "$results/release"
  [[ -n $held ]] || bad+=("during the hold: $(cd "$results" && echo *)")
  [[ -f $results/release ]] || bad+=("no release after the chord (wtype status $status)")
  if ((${#bad[@]} == 0)); then ok "$desc"; else not_ok "$desc" "${bad[@]}"; fi

  bad=()
  for event in press release; do
    [[ -f $results/$event ]] || continue
    grep -qx "user=$ORVANE_TEST_WAYLAND_USER" "$results/$event" || bad+=("$event: $(tr '\n' ' ' <"$results/$event")")
    grep -qx "bus=reached" "$results/$event" || bad+=("$event did not reach the bus: $(tr '\n' ' ' <"$results/$event")")
    [[ -z ${ORVANE_PASTE_TARGET:-} ]] || grep -qx "build=ran" "$results/$event" \
      || bad+=("$event could not run $ORVANE_PASTE_TARGET: $(tr '\n' ' ' <"$results/$event")")
  done
  [[ -f $results/press ]] || bad+=("the press binding never ran")
  if ((${#bad[@]} == 0)); then ok "$desc2"; else not_ok "$desc2" "${bad[@]}"; fi
}

check_sway_clipboard() {
  local desc="wl-copy and wl-paste work as root against the sway session" value="clipboard-$SRANDOM-ünï" copier
  WAYLAND_DISPLAY=$ORVANE_TEST_SWAY_WAYLAND_DISPLAY wl-copy --foreground "$value" 2>"$scratch/wl-copy.log" &
  copier=$!
  # shellcheck disable=SC2016  # expanded by the inner sh
  if wait_until 5 env WAYLAND_DISPLAY="$ORVANE_TEST_SWAY_WAYLAND_DISPLAY" sh -c '[ "$(wl-paste --no-newline)" = "$1" ]' \
    sh "$value" 2>/dev/null; then
    ok "$desc"
  else
    not_ok "$desc" "wl-paste: $(WAYLAND_DISPLAY=$ORVANE_TEST_SWAY_WAYLAND_DISPLAY timeout 5 wl-paste 2>&1)" \
      "wl-copy: $(cat "$scratch/wl-copy.log")"
  fi
  stop_all "$copier"
}

# A program that sway starts and that outlives its Wayland connection: with-test-env must stop it too
# (the check outside looks for it).
leave_a_stray() { sway exec sleep 300 >/dev/null; }

# Runs inside with-compositor KIND, started by check_compositor; prints its own result lines and writes
# the compositor's pids to FOLDER/KIND.pids.
in_compositor() {  # in_compositor KIND TEST_BUS_ADDRESS FOLDER
  local kind=$1 desktop=GNOME desc bad=() dims gtk out=$scratch/gtk.txt title="GTK target on $1"
  [[ $kind == weston ]] && desktop=weston
  echo "${ORVANE_TEST_COMPOSITOR_PIDS:-}" >"$3/$kind.pids"
  desc="$kind: its session variables are set, and the command stays on with-test-env's bus"
  [[ -S $WAYLAND_DISPLAY ]] || bad+=("WAYLAND_DISPLAY='$WAYLAND_DISPLAY' is not a socket")
  [[ $XDG_SESSION_TYPE == wayland && $XDG_CURRENT_DESKTOP == "$desktop" ]] \
    || bad+=("XDG_SESSION_TYPE=$XDG_SESSION_TYPE XDG_CURRENT_DESKTOP=${XDG_CURRENT_DESKTOP:-}")
  [[ $DBUS_SESSION_BUS_ADDRESS == "$2" ]] || bad+=("DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS, not $2")
  if ((${#bad[@]} == 0)); then ok "$desc"; else not_ok "$desc" "${bad[@]}"; fi

  desc="$kind: an X11 client reaches its Xwayland display $DISPLAY"
  dims=$(timeout 5 xdpyinfo 2>&1 | awk '/dimensions:/ {print $2}')
  if [[ $dims == 1280x800 ]]; then ok "$desc"; else not_ok "$desc" "xdpyinfo: $(timeout 5 xdpyinfo 2>&1 | head -n 2)"; fi

  GDK_BACKEND=wayland "$gtk_target" --title "$title" --out "$out" >"$scratch/gtk.log" 2>&1 &
  gtk=$!
  if [[ $kind == mutter ]]; then
    # Without its shell mutter cannot list its windows: the window proves itself by taking keys (ASCII:
    # mutter types only what its keymap holds). Until it has the focus typed keys go nowhere, so the
    # first one is typed again until it arrives; a held keyboard keeps the others from being lost.
    desc="mutter: the GTK target comes up on Wayland and takes keys typed through mutter's remote desktop"
    /usr/bin/python3 "$wayland_tools/mutter_type.py" --hold 2>"$scratch/hold.log" &
    local keyboard=$! text="typed on mutter"
    if wait_until 10 type_into_mutter "${text:0:1}" "$out" "${text:0:1}" \
      && type_into_mutter "${text:1}" "$out" "$text"; then
      ok "$desc"
    else
      not_ok "$desc" "it holds '$(cat "$out" 2>&1)'" "$(tail -n 3 "$scratch/gtk.log" "$scratch/hold.log")"
    fi
    stop_all "$keyboard"
  else
    desc="weston: the GTK target comes up on Wayland (weston-debug scene-graph lists it)"
    if wait_until 10 weston_lists "$title"; then
      ok "$desc"
    else
      not_ok "$desc" "scene graph: $(timeout 5 weston-debug scene-graph 2>&1 | grep -i 'window' | head -n 3)" \
        "$(tail -n 3 "$scratch/gtk.log")"
    fi
  fi
  stop_all "$gtk"
  ((failed == 0))
}

type_into_mutter() {  # type_into_mutter TEXT OUT EXPECTED
  timeout 5 /usr/bin/python3 "$wayland_tools/mutter_type.py" "$1" >/dev/null 2>&1 && wait_until 1 file_holds "$2" "$3"
}

weston_lists() { timeout 5 weston-debug scene-graph 2>/dev/null | grep -qF "top-level window '$1'"; }

# Starts the checks of a with-compositor session in the background; collect_compositor adds them up.
check_compositor() {  # check_compositor KIND
  mkdir -p "$scratch/compositors"
  "$wayland_tools/with-compositor" "$1" "$self" --in-compositor "$1" "$DBUS_SESSION_BUS_ADDRESS" \
    "$scratch/compositors" >"$scratch/compositors/$1.results" 2>"$scratch/compositors/$1.stderr" &
  compositor_pids[$1]=$!
}

collect_compositor() {  # collect_compositor KIND
  local kind=$1 folder=$scratch/compositors desc inner_ok inner_failed pid left=() pids=()
  wait_child 60 "${compositor_pids[$kind]}"
  cat "$folder/$kind.results"
  inner_ok=$(grep -c '^ok - ' "$folder/$kind.results")
  inner_failed=$(grep -c '^not ok - ' "$folder/$kind.results")
  passed=$((passed + inner_ok)) failed=$((failed + inner_failed))
  read -ra pids <"$folder/$kind.pids" 2>/dev/null
  wait_until 5 none_alive "${pids[@]}"
  for pid in "${pids[@]}"; do alive "$pid" && left+=("still running: $(ps -o pid=,args= -p "$pid")"); done
  desc="with-compositor $kind passes the command's exit status on and leaves nothing running"
  if [[ $status == "$((inner_failed > 0))" ]] && ((inner_ok > 0 && ${#left[@]} == 0)); then
    ok "$desc"
  else
    not_ok "$desc" "exit status $status after $inner_ok passed and $inner_failed failed" "${left[@]}" \
      "stderr: $(tail -n 5 "$folder/$kind.stderr" | tr '\n' ' ')"
  fi
}

none_alive() {
  local pid
  for pid; do alive "$pid" && return 1; done
  return 0
}

# mutter and weston start first and are checked in the background while sway is.
check_wayland() {
  local kind
  declare -gA compositor_pids=()
  for kind in mutter weston; do
    if command -v "$kind" >/dev/null; then check_compositor "$kind"; else skip "with-compositor $kind" "$kind is not installed"; fi
  done
  if [[ -z ${ORVANE_TEST_SWAYSOCK:-} ]]; then
    skip "the headless sway session" "sway is not installed"
  else
    check_sway_session
    check_sway_windows
    check_sway_bindings
    check_sway_clipboard
    leave_a_stray
  fi
  for kind in "${!compositor_pids[@]}"; do collect_compositor "$kind"; done
}

inside() {
  printf '%s\n%s\n%s\n' "$ORVANE_TEST_ENV_PIDS" "$ORVANE_TEST_ENV_DIR" "$DISPLAY ${ORVANE_TEST_SWAY_DISPLAY:-}" >"$1"
  check_display
  check_private_folders
  check_secrets
  check_no_activation
  check_default_source
  check_microphone
  check_wayland
  echo "$passed $failed" >>"$1"
  ((failed == 0))
}

case ${1:-} in
  --inside) inside "$2"; exit ;;
  --in-compositor) in_compositor "$2" "$3" "$4"; exit ;;
esac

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

# leftovers_of PIDS DIR DISPLAYS: what a finished run left behind, one line each, after waiting up to
# 5 s for it to go (a watchdog may still be cleaning up); prints nothing when all is gone. Besides the
# listed pids, any process whose XDG_RUNTIME_DIR lies in DIR counts (such as what sway started).
leftovers_of() {
  local pids pid i left displays display file
  read -ra pids <<<"$1"
  read -ra displays <<<"$3"
  for ((i = 0; i < 100; i++)); do
    left=()
    for pid in "${pids[@]}"; do
      alive "$pid" && left+=("still running: $(ps -o pid=,args= -p "$pid")")
    done
    if [[ -n $2 ]]; then
      [[ -e $2 ]] && left+=("folder still there: $2")
      while IFS= read -r file; do
        pid=${file#/proc/}
        pid=${pid%/environ}
        alive "$pid" && left+=("still running in the run's session: $(ps -o pid=,user=,args= -p "$pid")")
      done < <(grep -lzF "XDG_RUNTIME_DIR=$2/" /proc/[0-9]*/environ 2>/dev/null)
    fi
    for display in "${displays[@]}"; do
      [[ -e /tmp/.X11-unix/X${display#:} ]] && left+=("X socket still there: /tmp/.X11-unix/X${display#:}")
    done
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
