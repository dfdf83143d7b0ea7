#!/usr/bin/env bash
# Installs what is missing, builds kvc, then either compiles the shipped
# example (default) or runs the whole test suite (`test`): once on the
# normal build and once on a build with AddressSanitizer and UBSan, then
# the two fuzz targets (clang, libFuzzer: the compile and the listing stage)
# for a minute in all, seeded with the programs of the suite.
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-example}

packages=(g++ cmake libgtest-dev libmd-dev gputils gpsim)
# The fuzz target needs clang's libFuzzer; clang 16 compiles the C++20 of
# the compiler where bookworm's default clang 14 does not.
[ "$mode" = test ] && packages+=(clang-16 libclang-rt-16-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

case "$mode" in
example)
  mkdir -p build/examples
  build/imc_pack examples/counter.txt build/examples/counter.imc
  build/imc_pack examples/counter.inf.txt build/examples/counter.INF
  status=0
  build/kvc build/examples/counter.imc || status=$?
  echo "--- build/examples/counter.QRE"
  cat build/examples/counter.QRE
  exit "$status"
  ;;
test)
  rm -rf build/fuzz-seeds
  mkdir -p build/fuzz-seeds
  KVC_FUZZ_SEEDS="$PWD/build/fuzz-seeds" ctest --test-dir build -j"$jobs" --output-on-failure
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKVC_SANITIZE=ON >/dev/null
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan -j"$jobs" --output-on-failure
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVC_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j"$jobs" --target kvc_fuzz kvc_listing_fuzz kvc_listing_seeds
  bash tests/fuzz/run.sh build-fuzz 60 build/fuzz-seeds
  ;;
*)
  echo "usage: $0 [example|test]" >&2
  exit 2
  ;;
esac
