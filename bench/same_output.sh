#!/usr/bin/env bash
# Checks that a speed change left kvc's output alone: compiles programs with
# this build and with another one (BEFORE) and compares their .asm, .lst,
# .hex and .QRE, byte for byte, except the two lines that name the build's
# device directory or the assembly's date and time.
#
#   BEFORE=<build directory> bash bench/same_output.sh [program directory ...]
#
# The programs: the benchmark's (both mixes and the blocks program at every
# size of run.sh and count.sh) and every file of the directories given,
# read as a fuzz seed of the test suite (a form byte, then the program
# text; only the plain ones, form byte 0, are taken). A test run saves its
# programs so when KVC_FUZZ_SEEDS names a directory:
#
#   KVC_FUZZ_SEEDS=/tmp/seeds ctest --test-dir build -j4
#   BEFORE=/other/build bash bench/same_output.sh /tmp/seeds
#
# Prints the number of programs compared; exit status 1, naming each
# program that differs, when any does. JOBS=n compiles n at a time
# (default 4); AFTER=<build directory> compares that build instead of this
# one (a copy of it, say, while this one is rebuilt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -n "${BEFORE:-}" ] || { echo "BEFORE=<build directory> is needed" >&2; exit 2; }
before=$(cd "$BEFORE" && pwd)
for f in kvc mpasmx kvc.ini; do
  [ -e "$before/$f" ] || { echo "BEFORE: no $f in $before" >&2; exit 2; }
done
if [ -z "${AFTER:-}" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j4 --target kvc mpasmx device_data imc_pack kvc_bench_program >/dev/null
fi
after=$(cd "${AFTER:-build}" && pwd)
tool="$after/kvc_bench_program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/programs"
n=0
for mix in statements dense; do
  for size in 2000 8000 16000 20000 60000; do
    case "$mix/$size" in statements/8000 | statements/16000 | dense/20000 | dense/60000) continue ;; esac
    mkdir -p "$work/programs/$n" && "$tool" write "$mix" "$size" "$work/programs/$n/p.imc" >/dev/null
    n=$((n + 1))
  done
done
for size in 2400 8000 16000; do
  mkdir -p "$work/programs/$n" && "$tool" write blocks "$size" "$work/programs/$n/p.imc" >/dev/null
  n=$((n + 1))
done
printf 'MAXRAM=3968\nMAXROM=131072\n' >"$work/companion"
"$after/imc_pack" "$work/companion" "$work/companion.INF"
for dir in "$@"; do
  find "$dir" -maxdepth 1 -type f >>"$work/seeds"
done

# A seed of the test suite as a program directory of its own, when it is a
# plain program.
from_seed() {
  local seed=$1 p
  [ "$(head -c 1 "$seed" | od -An -tx1 | tr -d ' ')" = 00 ] || return 1
  p="$work/programs/seed-$(basename "$seed")"
  mkdir -p "$p"
  tail -c +2 "$seed" >"$p/plain"
  "$after/imc_pack" "$p/plain" "$p/p.imc"
  cp "$work/companion.INF" "$p/p.INF"
  compare "$p"
}

# One program: compiled by both builds, each in a directory of its own;
# prints its name when the outputs differ.
compare() {
  local p=$1
  for b in new old; do
    mkdir -p "$p/$b"
    cp "$p"/p.* "$p/$b/"
  done
  (cd "$p/new" && SOURCE_DATE_EPOCH=1700000000 timeout 300 "$after/kvc" p.imc >/dev/null 2>&1) || true
  (cd "$p/old" && SOURCE_DATE_EPOCH=1700000000 timeout 300 "$before/kvc" p.imc >/dev/null 2>&1) || true
  for ext in asm lst hex QRE; do
    for b in new old; do
      [ -e "$p/$b/p.$ext" ] || continue
      # The device directory differs between builds (named in the source
      # and in a message on a missing device file); gpasm dates the
      # listing's pages with the time of the run.
      sed -e 's|; device file: .*$|; device file:|' -e "s|$after/|<build>/|g; s|$before/|<build>/|g" \
        -e 's|[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9]  *[0-9][0-9]:[0-9][0-9]:[0-9][0-9]||' \
        "$p/$b/p.$ext" >"$p/$b/$ext.cmp"
    done
    if [ -e "$p/new/$ext.cmp" ] || [ -e "$p/old/$ext.cmp" ]; then
      cmp -s "$p/new/$ext.cmp" "$p/old/$ext.cmp" || { echo "$p: .$ext differs"; return; }
    fi
  done
  rm -rf "$p/new" "$p/old"
}
export -f compare from_seed
export after before work
find "$work/programs" -mindepth 1 -maxdepth 1 -type d | xargs -P "${JOBS:-4}" -I{} bash -c 'compare {}' >"$work/differ"
touch "$work/seeds"
xargs -P "${JOBS:-4}" -I{} bash -c 'from_seed {}' <"$work/seeds" >>"$work/differ" || true
n=$(find "$work/programs" -mindepth 1 -maxdepth 1 -type d | wc -l)
if [ -s "$work/differ" ]; then
  cat "$work/differ"
  echo "$(wc -l <"$work/differ") of $n programs differ from those of $before"
  exit 1
fi
echo "$n programs: .asm, .lst, .hex and .QRE identical to those of $before"
