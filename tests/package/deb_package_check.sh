#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks what a user installs: the
# program and its private library, the menu entry, the icons and the AppStream metadata in their
# standard places, each valid, and dependencies on the Debian packages the program needs at run time.
#   deb_package_check.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "not ok - $*"; exit 1; }

# gzip instead of xz: the same package, built in a fraction of the time.
(cd "$build" && cpack -G DEB -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1) ||
  { tail -n 30 "$work/cpack.log"; fail "cpack could not build the package"; }
deb=$(ls "$work"/orvane_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no orvane_*.deb in $(ls "$work")"
echo "ok - built $(basename "$deb")"

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for expected in \
  ./usr/bin/orvane \
  ./usr/share/applications/org.brellix.Orvane.desktop \
  ./usr/share/icons/hicolor/scalable/apps/org.brellix.Orvane.svg \
  ./usr/share/icons/hicolor/22x22/status/org.brellix.Orvane-tray-idle.png \
  ./usr/share/icons/hicolor/22x22/status/org.brellix.Orvane-tray-recording.png \
  ./usr/share/icons/hicolor/22x22/status/org.brellix.Orvane-tray-processing.png \
  ./usr/share/metainfo/org.brellix.Orvane.metainfo.xml; do
  grep -qx -- "$expected" <<<"$files" || fail "the package lacks $expected; it holds:"$'\n'"$files"
done
library=$(grep -E '^\./usr/lib/([^/]+/)?orvane/libOrvaneApp\.so$' <<<"$files") ||
  fail "the package lacks the app library under /usr/lib; it holds:"$'\n'"$files"
echo "ok - the package holds the program, its library, menu entry, icons and metadata"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6dbus6 libqt6multimedia6 libqt6sql6-sqlite libpocketsphinx3 pocketsphinx-en-us libxdo3; do
  [[ ",$depends," =~ [,\ ]$package[\ ,\(] ]] || fail "Depends lacks $package: $depends"
done
echo "ok - Depends: $depends"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/org.brellix.Orvane.desktop" ||
  fail "desktop-file-validate refused the menu entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.brellix.Orvane.metainfo.xml" ||
  fail "appstreamcli refused the metadata"
echo "ok - the menu entry and the metadata validate"

# The installed program finds its private library through its run path alone.
found=$(ldd "$work/root/usr/bin/orvane" | grep "libOrvaneApp" || true)
[[ "$found" == *"$work/root/usr/"* && "$found" != *"not found"* ]] ||
  fail "the installed program does not find its library: $found"
echo "ok - the installed program finds its library"
