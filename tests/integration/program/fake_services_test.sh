#!/usr/bin/env bash
# The README's "Try the cloud path locally", done as a person would: start orvane-fake-services, take the
# variables it prints, and run `orvane transcribe` through them (temporary token from the stand-in
# worker, then the stand-in recognition service).
#   fake_services_test.sh ORVANE FAKE_SERVICES
set -euo pipefail

orvane=$1 fake_services=$2
data=$(mktemp -d)
services=""
cleanup() {
  [ -z "$services" ] || kill "$services" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
fail() { echo "not ok - $*"; [ ! -f "$data/services.err" ] || cat "$data/services.err"; exit 1; }

transcript="the words the stand-in heard"
"$fake_services" --transcript "$transcript" >"$data/exports" 2>"$data/services.err" &
services=$!
for _ in $(seq 100); do
  [ "$(grep -c '^export ' "$data/exports" || true)" -eq 3 ] && break
  sleep 0.1
done
[ "$(grep -c '^export ORVANE_[A-Z_]*=[a-z]*://127\.0\.0\.1:[0-9]*' "$data/exports")" -eq 3 ] ||
  fail "printed: $(cat "$data/exports")"
echo "ok - printed the variables to export"

flite -voice rms -t "Anything at all." -o "$data/speech.wav"
status=0
out=$(
  # shellcheck disable=SC1091
  source "$data/exports"
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u ORVANE_DEEPGRAM_API_KEY \
    XDG_DATA_HOME="$data" HOME="$data" timeout 60 "$orvane" transcribe "$data/speech.wav" 2>"$data/err"
) || status=$?
[ "$status" -eq 0 ] || fail "transcribe: status $status; stderr: $(cat "$data/err")"
[ "$out" = "$transcript" ] || fail "transcribe printed '$out'"
grep -q "Deepgram (cloud)" "$data/err" && grep -q "got temp token" "$data/err" ||
  fail "not the cloud path with a temporary token: $(cat "$data/err")"
echo "ok - orvane transcribe went through the stand-ins and printed '$out'"
