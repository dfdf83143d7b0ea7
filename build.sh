#!/usr/bin/env bash
# Installs what is missing (with apt-get: a Debian-family system), then
# either builds what running a program needs (kvc, mpasmx, imc_pack, the
# device files) and compiles the shipped example (default), or builds
# everything and runs the whole test suite (`test`): once on the normal
# build and once on a build with AddressSanitizer and UBSan (clang), while
# that build's two fuzz targets (libFuzzer: the compile and the listing
# stage) run beside it for a minute in all, seeded with the programs of the
# suite.
# KVC_JOBS sets the number of parallel jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-example}
case "$mode" in
example | test) ;;
*)
  echo "usage: $0 [example|test]" >&2
  exit 2
  ;;
esac

packages=(g++ cmake libgtest-dev libmd-dev gputils gpsim)
# The sanitizer build uses clang for its libFuzzer targets; clang 16
# compiles the C++20 of the compiler where bookworm's default clang 14 does
# not.
[ "$mode" = test ] && packages+=(clang-16 libclang-rt-16-dev)
if ! command -v dpkg >/dev/null || ! command -v apt-get >/dev/null; then
  {
    echo "build.sh: no dpkg or apt-get here: it installs what kvc needs on a Debian-family system."
    echo "Elsewhere install the like of these by hand: ${packages[*]}"
    echo "(a C++20 compiler, CMake, GoogleTest, libmd, gputils, gpsim), then build with"
    echo "  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build"
  } >&2
  exit 1
fi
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

jobs=${KVC_JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

case "$mode" in
example)
  cmake --build build -j"$jobs" --target kvc mpasmx imc_pack device_data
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
  # The run ends with one line that counts what passed and what failed:
  # every test of both runs of the suite, and the fuzzing as one check. A
  # run that stops before its tests (a build that fails) counts as a failure.
  passed=0 failed=0
  trap 'ended=$?; [ "$ended" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1; echo "$passed passed, $failed failed"' EXIT
  # counted_ctest <ctest arguments>: runs the suite and counts its tests (a
  # run that ends without its summary counts as one failure).
  counted_ctest() {
    local log run=0 summary total failing
    log=$(mktemp)
    ctest "$@" 2>&1 | tee "$log" || run=$?
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+$' "$log" | tail -n 1 || true)
    rm -f "$log"
    if [ -n "$summary" ]; then
      total=${summary##* }
      failing=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$summary")
      passed=$((passed + total - failing))
      failed=$((failed + failing))
    elif [ "$run" -ne 0 ]; then
      failed=$((failed + 1))
    fi
    return "$run"
  }
  cmake --build build -j"$jobs"
  # gpasm, started some thousand times, takes megabytes from malloc for its
  # memory image and touches them page by page: with huge pages allowed for
  # malloc's memory it faults 40 % less, and the normal run takes a tenth
  # less CPU time.
  export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
  # The suite leaves its programs as the fuzzers' seeds, and its gpsim runs
  # for the second run of the suite, which simulates the same programs.
  rm -rf build/fuzz-seeds build/simulations
  mkdir -p build/fuzz-seeds build/simulations
  export KVC_SIMULATION_CACHE="$PWD/build/simulations"
  KVC_FUZZ_SEEDS="$PWD/build/fuzz-seeds" counted_ctest --test-dir build -j"$jobs" --output-on-failure
  # One build with AddressSanitizer and UBSan (clang) runs the suite again
  # and holds the fuzz targets.
  cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=Debug -DKVC_FUZZ=ON >/dev/null
  cmake --build build-asan -j"$jobs"
  # The fuzzers run beside the suite: they keep one or two cores busy for
  # their minute, which alone would leave the rest of the machine idle.
  bash tests/fuzz/run.sh build-asan 60 build/fuzz-seeds >build-asan/fuzz.log 2>&1 &
  fuzzing=$!
  status=0
  # Without times of its own, the run starts the longest tests first by the
  # normal run's.
  mkdir -p build-asan/Testing/Temporary
  [ -e build-asan/Testing/Temporary/CTestCostData.txt ] ||
    cp build/Testing/Temporary/CTestCostData.txt build-asan/Testing/Temporary/
  # The sweeps over every part, band and clock test the device data, the
  # assembler and the timing of the generated code, which the normal run has
  # covered: the sanitizers watch the compiler.
  ASAN_OPTIONS=detect_leaks=1 counted_ctest --test-dir build-asan -j"$jobs" --output-on-failure -LE sweep || status=$?
  fuzzed=0
  wait "$fuzzing" || fuzzed=$?
  cat build-asan/fuzz.log
  if [ "$fuzzed" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)) status=$fuzzed; fi
  echo "build.sh test: the suite in build/, the suite under AddressSanitizer and UBSan in build-asan/, and the fuzzing as one:"
  exit "$status"
  ;;
esac
