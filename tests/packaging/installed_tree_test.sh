#!/usr/bin/env bash
# Installs the build folder ($1) into a scratch DESTDIR and checks the tree a desktop reads:
# nothing but the programs, the desktop entry, the icons, the metainfo and the man pages; the
# entry and the metainfo pass the freedesktop validators; every icon is a crisp PNG of its
# size; every program has a man page that renders without warnings.
set -uo pipefail

build=${1:?usage: installed_tree_test.sh BUILD_DIR SOURCE_DIR}
source_dir=${2:?usage: installed_tree_test.sh BUILD_DIR SOURCE_DIR}
id=com.larkstead.LotteryAnalyzer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli man file convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

DESTDIR=$work/root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
usr=$work/root/usr
[[ -x $usr/bin/lottery-analyzer ]] || fail "bin/lottery-analyzer not installed"

# Nothing installed outside the places a desktop program's files belong.
stray=$(cd "$usr" && find . -type f | grep -Ev '^\./(bin/[^/]+|share/applications/[^/]+\.desktop|share/icons/hicolor/[0-9]+x[0-9]+/apps/[^/]+\.png|share/metainfo/[^/]+\.metainfo\.xml|share/man/man1/[^/]+\.1)$')
[[ -z $stray ]] || fail "unexpected files installed: $stray"
[[ -z $(find "$work/root" -mindepth 1 -maxdepth 1 ! -name usr) ]] || fail "files outside the prefix"

desktop=$usr/share/applications/$id.desktop
[[ -f $desktop ]] || fail "no share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
for key in Name GenericName Comment Exec Icon Categories StartupNotify; do
  grep -q "^$key=" "$desktop" || fail "the desktop entry has no $key"
done
exec_bin=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $usr/bin/$exec_bin ]] || fail "Exec=$exec_bin is not an installed program"
[[ $(sed -n 's/^Icon=//p' "$desktop") == "$id" ]] || fail "Icon= is not $id"

metainfo=$usr/share/metainfo/$id.metainfo.xml
[[ -f $metainfo ]] || fail "no share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
grep -qi 'synthetic' "$metainfo" || fail "the metainfo does not say the built-in history is synthetic"
grep -q '<content_rating' "$metainfo" || fail "the metainfo has no content rating"
version=$(sed -n 's/^project(LotteryAnalyzer VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release entry for $version"
# Every installed program is provided, and every one provided is installed.
provided=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo" | sort)
installed=$(ls "$usr/bin" | sort)
[[ $provided == "$installed" ]] || fail "metainfo provides '$provided', bin holds '$installed'"

# Icons: each size a PNG of that size, drawn pixel for pixel (no pixel half transparent, no
# blend of the icon's colours); the 32 x 32 one is the window icon itself.
for size in 16 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -f $icon ]] || fail "no ${size}x${size} icon"
  file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
    fail "${size}x${size} icon is $(file -b "$icon")"
  blended=$(convert "$icon" -depth 8 -unique-colors txt:- | sed 1d |
    grep -Eiv '#(000000|000080|008000|008080|800000|800080|808000|C0C0C0|808080|0000FF|00FF00|00FFFF|FF0000|FF00FF|FFFF00|FFFFFF)FF|#[0-9A-F]{6}00 ')
  [[ -z $blended ]] || fail "${size}x${size} icon has blended pixels: $(head -3 <<<"$blended")"
done
cmp -s "$usr/share/icons/hicolor/32x32/apps/$id.png" "$source_dir/resources/lk_icon.png" ||
  fail "the 32 x 32 icon is not the window icon"

# A man page for every program, rendering without a warning.
for program in "$usr"/bin/*; do
  page=$usr/share/man/man1/$(basename "$program").1
  [[ -f $page ]] || fail "no man page for $(basename "$program")"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.err" ||
    fail "man -l $(basename "$page") failed"
  [[ ! -s $work/man.err ]] || fail "man -l $(basename "$page") warns: $(cat "$work/man.err")"
  grep -q "^NAME" "$work/page.txt" || fail "$(basename "$page") renders no NAME section"
  grep -q "$version" "$work/page.txt" || fail "$(basename "$page") does not name version $version"
done
echo "PASS"
