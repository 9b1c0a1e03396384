#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and then starts the program (run), runs the whole
# test suite (test), or builds the Debian package (package).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
          libgl-dev libboost-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation2)
if [ "$mode" = test ] || [ "$mode" = package ]; then
  # CPack's shlibdeps needs dpkg-shlibdeps and file.
  packages+=(dpkg-dev file)
fi
if [ "$mode" = test ]; then
  packages+=(xvfb openbox xdotool x11-utils imagemagick clang libclang-rt-dev clang-format clang-tidy
             desktop-file-utils appstream man-db poppler-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
werror=OFF
[ "${CI:-}" = true ] && werror=ON

configure_and_build() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLK_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "$mode" in
  run)
    configure_and_build build
    exec ./build/lottery-analyzer
    ;;
  test)
    configure_and_build build
    (cd build && ctest --output-on-failure -j "$jobs")

    echo "== clang-format and clang-tidy"
    bash scripts/lint.sh build

    echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
    configure_and_build build-asan -DLK_SANITIZE=ON -DLK_BENCH=OFF
    (cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs" -E '^(e2e|package)_')

    if command -v clang++ >/dev/null; then
      echo "== Fuzzing the store loader"
      cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DLK_FUZZ=ON -DLK_BENCH=OFF >/dev/null
      cmake --build build-fuzz -j "$jobs" --target store_fuzzer
      mkdir -p build-fuzz/corpus
      cp resources/draws.dat build-fuzz/corpus/
      ./build-fuzz/store_fuzzer -max_total_time=30 -max_len=8192 build-fuzz/corpus
      echo "== Fuzzing the draw file reader"
      cmake --build build-fuzz -j "$jobs" --target draw_file_fuzzer
      mkdir -p build-fuzz/reader-corpus
      ./build-fuzz/draw_file_fuzzer -max_total_time=30 -max_len=4096 build-fuzz/reader-corpus
    else
      echo "clang++ not found: fuzzing skipped"
    fi
    ;;
  package)
    configure_and_build build
    (cd build && cpack -G DEB)
    echo "Built: $(ls build/lottery-analyzer_*.deb)"
    ;;
  *)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac
