#!/bin/sh
# Installs the build into a temporary prefix, moves the prefix, and runs the installed game
# headless from another working folder: it must find its data from its own place, and keep what
# it stores in the XDG data folder. Usage: install_run.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
src=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wv-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install_run: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }
mv "$tmp/prefix" "$tmp/moved"  # a moved install still finds its data
p=$tmp/moved
for f in bin/wordvesko bin/wordvesko-prefs bin/wordvesko-levels \
         share/wordvesko/definitions.db share/wordvesko/dictionary.db share/wordvesko/localisation/ui_text.tsv \
         share/applications/org.wordvesko.wordvesko.desktop share/metainfo/org.wordvesko.wordvesko.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.wordvesko.wordvesko.svg \
         share/icons/hicolor/48x48/apps/org.wordvesko.wordvesko.png \
         share/icons/hicolor/256x256/apps/org.wordvesko.wordvesko.png share/doc/wordvesko/copyright; do
  [ -s "$p/$f" ] || fail "missing $f"
done
# No path into the source tree is compiled into the game.
if grep -q -F "$src/assets" "$p/bin/wordvesko"; then fail "bin/wordvesko names $src/assets"; fi

appstreamcli validate --no-net "$p/share/metainfo/org.wordvesko.wordvesko.metainfo.xml" >"$tmp/as.log" 2>&1 ||
  { cat "$tmp/as.log"; fail "appstreamcli rejects the metainfo"; }
"$p/bin/wordvesko" --version | grep -q "^wordvesko [0-9]" || fail "--version"

mkdir "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
env -u WV_DATA_DIR HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" "$p/bin/wordvesko" --headless --seconds 5 >"$tmp/run.log" 2>&1 ||
  { tail -20 "$tmp/run.log"; fail "the installed game did not exit 0"; }
if grep -q "missing resource\|no game data" "$tmp/run.log"; then grep "missing resource\|no game data" "$tmp/run.log" | head; fail "the installed game missed data"; fi
[ -d "$tmp/xdg/wordvesko" ] || fail "nothing stored in \$XDG_DATA_HOME/wordvesko"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the game wrote into its working folder"
env -u WV_DATA_DIR "$p/bin/wordvesko-levels" dump English/World_0/SubWorld_0/Level_0 | grep -q '"answers"' || fail "wordvesko-levels dump"
env -u WV_DATA_DIR "$p/bin/wordvesko-prefs" --data-dir "$tmp/xdg/wordvesko" list >/dev/null || fail "wordvesko-prefs list"
echo "install_run: installed, moved and ran from $tmp/elsewhere"
