#!/bin/sh
# Builds the Debian package, checks its declared dependencies, installs it with dpkg, runs the
# installed game headless, and removes the package again. Needs root; skipped otherwise.
# Usage: deb_install.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
if [ "$(id -u)" -ne 0 ]; then echo "deb_install: skipped: installing a .deb needs root"; exit 77; fi
for tool in dpkg dpkg-deb cpack flock; do
  command -v $tool >/dev/null || { echo "deb_install: skipped: no $tool"; exit 77; }
done
# One package operation at a time on this machine (scripts/setup takes the same lock).
exec 9>/tmp/wordvesko-setup.lock
flock 9
if dpkg-query -W -f='${Status}' wordvesko 2>/dev/null | grep -q "install ok installed"; then
  echo "deb_install: skipped: a wordvesko package is already installed here; it is left alone"
  exit 77
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wv-deb-XXXXXX")
installed=0
cleanup() {
  if [ $installed = 1 ]; then dpkg --purge wordvesko >/dev/null 2>&1 || echo "deb_install: could not remove the package" >&2; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "deb_install: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/pkg") >"$tmp/cpack.log" 2>&1 || { tail -20 "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for d in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libcurl4 libssl3 libgif7 fonts-quicksand; do
  echo "$depends" | grep -q "$d" || fail "Depends lacks $d: $depends"
done
dpkg -c "$deb" | grep -q "./usr/bin/wordvesko$" || fail "the package has no /usr/bin/wordvesko"
dpkg -c "$deb" | grep -q "./usr/share/wordvesko/MusicVip/Blue Gold.ogg$" || fail "the package has not the rendered music"

installed=1
dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; fail "dpkg -i failed"; }
mkdir "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
env -u WV_DATA_DIR HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" /usr/bin/wordvesko --headless --seconds 5 >"$tmp/run.log" 2>&1 ||
  { tail -20 "$tmp/run.log"; fail "the packaged game did not exit 0"; }
[ -d "$tmp/xdg/wordvesko" ] || fail "nothing stored in \$XDG_DATA_HOME/wordvesko"
echo "deb_install: $(basename "$deb") installed, ran and removed"
