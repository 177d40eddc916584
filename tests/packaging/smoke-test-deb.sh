#!/usr/bin/env bash
# Checks a built Corvane .deb: its files, its licence file and its dependencies (those of what the
# programs really link), then a copy extracted into a temporary root
# (dpkg-deb -x), used as installed: corvane-cli --version, a real compile under Wine with the
# Inno Setup copy found beside the program (share/corvane/innosetup), and corvane started
# offscreen on a corpus script.
# Usage: smoke-test-deb.sh PACKAGE.deb SOURCE_DIR
set -euo pipefail
deb=$(readlink -f "$1") source=$(cd "$2" && pwd)
tmp=$(mktemp -d)
gui=""
cleanup() {
  [ -n "$gui" ] && kill "$gui" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$tmp/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
for f in bin/corvane bin/corvane-cli lib/corvane/iscmplr-host.exe share/applications/corvane.desktop \
         share/mime/packages/corvane.xml share/icons/hicolor/scalable/apps/corvane.svg \
         share/icons/hicolor/256x256/apps/corvane.png share/man/man1/corvane-cli.1 share/doc/corvane/copyright; do
  [ -e "$usr/$f" ] || fail "the package lacks /usr/$f"
done
grep -q "^License: GPL-3+" "$usr/share/doc/corvane/copyright" || fail "the copyright file names no licence"

# The dependencies follow what the programs link: QScintilla is a dependency only when the system's
# shared library is linked (the widget built from source is linked in statically).
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
needed=$(for p in "$usr/bin/corvane" "$usr/bin/corvane-cli"; do LC_ALL=C readelf -d "$p"; done | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u)
required="wine"
grep -q '^libQt6Core' <<<"$needed" && required+=" libqt6core6"
grep -q '^libQt6Gui' <<<"$needed" && required+=" libqt6gui6"
grep -q '^libQt6Widgets' <<<"$needed" && required+=" libqt6widgets6"
grep -q '^libqt6keychain' <<<"$needed" && required+=" libqt6keychain"
grep -q '^libqscintilla2_qt6' <<<"$needed" && required+=" libqscintilla2-qt6"
for lib in $required; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib"
done
grep -q '^libqscintilla2_qt6' <<<"$needed" || ! grep -q libqscintilla2-qt6 <<<"$depends" \
  || fail "Depends names libqscintilla2-qt6, which the programs do not link"
case "$(dpkg --print-architecture)" in
  amd64|i386) grep -qw wine32 <<<"$depends" || fail "Depends lacks wine32" ;;
esac

desktop-file-validate "$usr/share/applications/corvane.desktop" || fail "the desktop entry does not validate"
xmllint --noout --relaxng "$source/tests/packaging/shared-mime-info.rng" "$usr/share/mime/packages/corvane.xml" \
  || fail "the MIME file does not validate"

# A user of our own: no preferences, no Inno Setup in the data folder or the environment.
export HOME=$tmp/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
mkdir -p "$XDG_DATA_HOME"
unset CORVANE_INNOSETUP_DIR
deps=${CORVANE_DEPS_DIR:-${CORVANE_REAL_HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}/.cache/corvane}
export WINEPREFIX=${CORVANE_TEST_WINEPREFIX:-$deps/wineprefix-test}
"$source/scripts/make-wine-prefix" "$WINEPREFIX"

version=$("$usr/bin/corvane-cli" --version)
[ "$version" = "corvane-cli $(dpkg-deb -f "$deb" Version)" ] || fail "--version says '$version'"
echo "$version"

script=$tmp/work/setup.iss
mkdir -p "$tmp/work"
printf '[Setup]\r\nAppName=Smoke\r\nAppVersion=1.0\r\nDefaultDirName={autopf}\\Smoke\r\nOutputDir=out\r\n[Files]\r\nSource: "payload.txt"; DestDir: "{app}"\r\n' > "$script"
echo payload > "$tmp/work/payload.txt"
set +e
"$usr/bin/corvane-cli" compile "$script" >"$tmp/none.log" 2>&1
status=$?
set -e
if [ ! -d "$usr/share/corvane/innosetup" ]; then
  [ $status -eq 3 ] && grep -q "setup-compiler" "$tmp/none.log" || { cat "$tmp/none.log" >&2; fail "without a compiler: exit $status"; }
  # What a distributor ships with CORVANE_BUNDLE_INNOSETUP, found beside the program.
  mkdir -p "$usr/share/corvane"
  cp -r "$deps/innosetup-6.4.1" "$usr/share/corvane/innosetup"
fi
"$usr/bin/corvane-cli" compile "$script" >"$tmp/compile.log" 2>&1 || { cat "$tmp/compile.log" >&2; fail "the compile failed"; }
[ -f "$tmp/work/out/mysetup.exe" ] || fail "the compile made no setup program"
echo "Compiled $(du -h "$tmp/work/out/mysetup.exe" | cut -f1) setup program"

corpus=${CORVANE_CORPUS:-}
if [ -z "$corpus" ]; then
  for c in "$source/../shared/corpus" "$source/../../shared/corpus"; do [ -d "$c" ] && { corpus=$c; break; }; done
fi
sample=$(ls "$corpus"/*.iss 2>/dev/null | head -1 || true)
[ -n "$sample" ] || fail "no corpus script in $corpus"
QT_QPA_PLATFORM=offscreen "$usr/bin/corvane" "$sample" >"$tmp/gui.log" 2>&1 &
gui=$!
sleep 8
kill -0 "$gui" 2>/dev/null || { cat "$tmp/gui.log" >&2; fail "corvane ended on $sample"; }
echo "corvane is running offscreen on $(basename "$sample")"
echo "The package passed its smoke test."
