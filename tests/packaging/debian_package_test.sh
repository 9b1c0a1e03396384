#!/usr/bin/env bash
# Builds the Debian package from the build folder ($1) into a scratch folder and checks it:
# its name and control fields, its contents, and the unpacked programs running: the analyzer
# offscreen for a few seconds without a crash, then on a private X server until its main
# window shows, and lottery-history's version when the package holds it.
set -uo pipefail

build=${1:?usage: debian_package_test.sh BUILD_DIR SOURCE_DIR}
source_dir=${2:?usage: debian_package_test.sh BUILD_DIR SOURCE_DIR}
id=com.larkstead.LotteryAnalyzer
bin=/nonexistent  # set below, once the package is unpacked
# shellcheck source=../e2e/lib.sh
source "$source_dir/tests/e2e/lib.sh"  # $work, fail, the X session and the program plumbing
require_tools cpack dpkg-deb dpkg-shlibdeps file Xvfb xdotool

version=$(sed -n 's/^project(LotteryAnalyzer VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[[ -n $version ]] || fail "no version in the top project() line"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$work/out/lottery-analyzer_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == lottery-analyzer ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Section) ]] || fail "no Section"
[[ $(field Description | wc -l) -ge 2 ]] || fail "no long description"
# The dependencies come from the libraries the programs link (dpkg-shlibdeps).
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
  field Depends | grep -Eq "(^|, )$lib( |,|$)" || fail "Depends lacks $lib: $(field Depends)"
done

dpkg-deb --contents "$deb" >"$work/contents.txt" || fail "dpkg-deb --contents failed"
for path in usr/bin/lottery-analyzer usr/share/applications/$id.desktop \
    usr/share/metainfo/$id.metainfo.xml usr/share/man/man1/lottery-analyzer.1 \
    usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
  grep -q " \./$path\$" "$work/contents.txt" || fail "the package lacks /$path"
done
if grep -q ' \./usr/bin/lottery-history$' "$work/contents.txt"; then
  grep -q ' \./usr/share/man/man1/lottery-history.1$' "$work/contents.txt" ||
    fail "the package has lottery-history without its man page"
fi

dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
bin=$work/root/usr/bin/lottery-analyzer
file -b "$bin" | grep -q 'stripped' && ! file -b "$bin" | grep -q 'not stripped' ||
  fail "the packaged program is not stripped"

if [[ -x $work/root/usr/bin/lottery-history ]]; then
  out=$("$work/root/usr/bin/lottery-history" --version 2>&1) || fail "lottery-history --version failed"
  grep -q "$version" <<<"$out" || fail "lottery-history --version printed '$out'"
fi

# Offscreen, with a private user: still running after 3 seconds, and ending when asked.
(
  export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/home/data
  export XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  QT_QPA_PLATFORM=offscreen timeout 3 "$bin" >"$work/offscreen.log" 2>&1
)
rc=$?
(( rc == 124 )) || fail "the unpacked analyzer ended offscreen with $rc: $(cat "$work/offscreen.log")"

# On a screen: its main window shows, and "Exit Program" ends it with 0.
start_session
start_program
end_program
echo "PASS"
