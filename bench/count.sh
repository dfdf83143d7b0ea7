#!/usr/bin/env bash
# Instructions instead of time: kvc's whole compile (kvc, its two adapter
# runs and the two gpasm runs they start) against those two gpasm runs,
# each process counted by valgrind (callgrind), for the same programs as
# bench/run.sh, and the blocks program (MIXES=blocks: 2,400, 8,000 and
# 16,000 lines). The last ratio weighs the whole compile against gpasm
# alone run twice on kvc's final source (`gpasm -k -w 2 -i -e OFF`): the
# speed target, at most 1.10.
# User-mode instructions only: process starts, page faults and file system
# work in the kernel are not counted; but the counts do not depend on what
# else the machine is doing. Slow (valgrind runs everything some 50 times
# slower).
#
#   bash bench/count.sh [lines ...]      MIXES="statements dense blocks"
#   BEFORE=dir                           counts that build's compile as well
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mixes=(${MIXES:-statements dense blocks})
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 2; }

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j4 --target kvc mpasmx device_data kvc_bench_program >/dev/null
tool="$root/build/kvc_bench_program"
builds=("$root/build")
[ -n "${BEFORE:-}" ] && builds+=("$(cd "$BEFORE" && pwd)")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command under callgrind, children included; prints the
# instructions of each process, one line each: program name, count.
count() {
  rm -f "$work"/cg.*
  valgrind -q --tool=callgrind --trace-children=yes --callgrind-out-file="$work/cg.%p" "$@" >/dev/null 2>&1 || true
  for f in "$work"/cg.*; do
    awk '/^cmd:/ { n = $2; sub(".*/", "", n) } /^summary:/ { print n, $2 }' "$f"
  done
}
sum() { awk -v p="$1" '$1 == p || p == "" { s += $2 } END { print s + 0 }'; }
# gpasm alone, twice, on a compile's final source, in a directory of its own.
final_twice() {
  mkdir -p "$work/final"
  cp "$1" "$work/final/ASL.QMA"
  (cd "$work/final" && for run in 1 2; do count gpasm -k -w 2 -i -e OFF ASL.QMA; done) | sum gpasm
}

declare -A sizes=([statements]="2000 20000 60000" [dense]="2000 8000 16000" [blocks]="2400 8000 16000")
printf '%-10s %6s %10s %10s %10s %10s %7s %7s %10s %7s\n' mix lines "gpasm x2" "kvc own" "mpasmx x2" "whole" ratio "adapter" \
  "final x2" ratio
for mix in "${mixes[@]}"; do
  list=("$@")
  ((${#list[@]})) || list=(${sizes[$mix]})
  for size in "${list[@]}"; do
    for b in "${!builds[@]}"; do
      mkdir -p "$work/b$b"
      lines=$("$tool" write "$mix" "$size" "$work/b$b/p.imc")
      counts=$(cd "$work/b$b" && count "${builds[$b]}/kvc" p.imc)
      assembler=$(sum gpasm <<<"$counts")
      kvc=$(sum kvc <<<"$counts")
      adapter=$(sum mpasmx <<<"$counts")
      whole=$(sum "" <<<"$counts")
      final=$(final_twice "$work/b$b/p.asm")
      label=$mix
      ((b > 0)) && label="  (before)"
      awk -v m="$label" -v l="$lines" -v g="$assembler" -v k="$kvc" -v a="$adapter" -v w="$whole" -v f="$final" 'BEGIN {
        printf "%-10s %6d %9.1fM %9.1fM %9.1fM %9.1fM %7.3f %6.2f%% %9.1fM %7.3f\n", m, l, g / 1e6, k / 1e6, a / 1e6,
          w / 1e6, w / g, 100 * a / g, f / 1e6, w / f }'
    done
  done
done
