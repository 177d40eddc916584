#!/usr/bin/env bash
# The installed desktop files in a test desktop: `cmake --install` into a temporary prefix, the
# .desktop entry and the MIME file validated (desktop-file-validate, xmllint against the
# shared-mime-info schema), the databases built there, and then, with every XDG folder under the
# temporary folder, an .iss file is of type text/x-inno-setup (by name, and by its "[Setup]" when
# the name says nothing), Corvane is its default application, and xdg-open starts the installed
# Corvane on it: its window shows the file's name.
# Usage: test_desktop_integration.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
for f in bin/corvane bin/corvane-cli share/applications/corvane.desktop share/mime/packages/corvane.xml \
         share/icons/hicolor/scalable/apps/corvane.svg share/icons/hicolor/48x48/apps/corvane.png \
         share/man/man1/corvane-cli.1; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done

desktop-file-validate "$share/applications/corvane.desktop" || fail "the desktop entry does not validate"
xmllint --noout --relaxng "$source/tests/packaging/shared-mime-info.rng" "$share/mime/packages/corvane.xml" \
  || fail "the MIME file does not validate"
# The schema is no straw man: it takes the system's own database and refuses a broken type.
xmllint --noout --relaxng "$source/tests/packaging/shared-mime-info.rng" /usr/share/mime/packages/freedesktop.org.xml 2>/dev/null \
  || fail "the schema refuses freedesktop.org.xml"
sed 's/<glob pattern="\*.iss"\/>/<glob weight="500" pattern="*.iss"\/>/' "$share/mime/packages/corvane.xml" > "$tmp/broken.xml"
if xmllint --noout --relaxng "$source/tests/packaging/shared-mime-info.rng" "$tmp/broken.xml" 2>/dev/null; then
  fail "the schema takes a glob weight above 100"
fi
if command -v man >/dev/null; then man -l "$share/man/man1/corvane-cli.1" >/dev/null 2>&1 || fail "the man page does not format"; fi

update-mime-database "$share/mime"
update-desktop-database "$share/applications"

export HOME=$tmp/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
export XDG_DATA_DIRS=$share:/usr/share XDG_CONFIG_DIRS=$tmp/etc/xdg
export XDG_CURRENT_DESKTOP=GNOME PATH=$prefix/bin:$PATH
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_DIRS"
unset QT_QPA_PLATFORM CORVANE_INNOSETUP_DIR

scripts=$tmp/scripts
mkdir -p "$scripts"
printf '; a sample\r\n[Setup]\r\nAppName=Sample\r\nAppVersion=1.0\r\nDefaultDirName={autopf}\\Sample\r\n' > "$scripts/sample.iss"
cp "$scripts/sample.iss" "$scripts/no-extension"

[ "$(xdg-mime query filetype "$scripts/sample.iss")" = text/x-inno-setup ] || fail "sample.iss is $(xdg-mime query filetype "$scripts/sample.iss")"
[ "$(xdg-mime query filetype "$scripts/no-extension")" = text/x-inno-setup ] \
  || fail "a script without the extension is $(xdg-mime query filetype "$scripts/no-extension") (the [Setup] magic)"
[ "$(xdg-mime query default text/x-inno-setup)" = corvane.desktop ] \
  || fail "the default application is '$(xdg-mime query default text/x-inno-setup)'"

# A display of our own with a window manager, so xdg-open launches the real program.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$tmp/display")
export WINEPREFIX=$tmp/no-prefix
xdg-open "$scripts/sample.iss" >"$tmp/open.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 150); do
  window=$(xdotool search --name "Corvane .* - .*sample\.iss" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { cat "$tmp/open.log" >&2; fail "no Corvane window showed sample.iss"; }
pid=$(xdotool getwindowpid "$window")
pids+=("$pid")
[ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$prefix/bin/corvane")" ] || fail "the window is not the installed Corvane"
echo "xdg-open started the installed Corvane on sample.iss: $(xdotool getwindowname "$window")"
