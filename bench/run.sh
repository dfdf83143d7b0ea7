#!/usr/bin/env bash
# kvc against the assembler on generated programs of about 2,000, 20,000
# and 60,000 statement lines (or the sizes given as arguments). A benchmark,
# not a test: it prints a table.
#
# Each size: kvc compiles the program RUNS times (default 5); the assembler
# adapter alone assembles kvc's final source twice per compile, as kvc runs
# it twice. Times are medians. "kvc own" is kvc's time minus its two
# assembler runs; the ratio is kvc's time over the two assembler runs.
# Peak memory is /usr/bin/time's maximum resident set size of the compile
# (kvc, or the assembler it waits for, whichever is larger).
#
# Before measuring, every statement kind of the mix is compiled on its own;
# a kind that does not compile stops the benchmark with its errors.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-5}
sizes=("$@")
((${#sizes[@]})) || sizes=(2000 20000 60000)

if [ ! -x /usr/bin/time ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q time >/dev/null
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j4 --target kvc mpasmx device_data kvc_bench_program >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! build/kvc_bench_program check build/kvc "$work" >"$work/check.txt"; then
  cat "$work/check.txt"
  exit 1
fi

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }

printf '%-8s %8s %10s %10s %10s %6s %9s %8s\n' \
  lines "rom" "kvc ms" "asm ms" "own ms" ratio "own %" "peak MB"
for size in "${sizes[@]}"; do
  program="$work/p$size.imc"
  lines=$(build/kvc_bench_program write "$size" "$program")
  mkdir -p "$work/asm"
  : >"$work/kvc.ns"
  : >"$work/asm.ns"
  : >"$work/peak.kb"
  for ((r = 0; r < runs; r++)); do
    start=$(now)
    /usr/bin/time -v -o "$work/time.txt" build/kvc "$program" || true
    echo $(($(now) - start)) >>"$work/kvc.ns"
    if [ "$(tail -n 1 "${program%.imc}.QRE" | tr -d '\r')" != SUCCESS ]; then
      echo "the $size-line program did not compile:" >&2
      cat "${program%.imc}.QRE" >&2
      exit 1
    fi
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt" >>"$work/peak.kb"

    cp "${program%.imc}.asm" "$work/asm/ASL.QMA"
    start=$(now)
    for pass in 1 2; do
      build/mpasmx /e+ /l+ /x- /w2 /c- /m+ /q /s "$work/asm/ASL.QMA" >/dev/null || true
    done
    echo $(($(now) - start)) >>"$work/asm.ns"
  done
  kvc=$(median <"$work/kvc.ns")
  asm=$(median <"$work/asm.ns")
  peak=$(median <"$work/peak.kb")
  rom=$(head -n 1 "${program%.imc}.QRE" | cut -d, -f2)
  awk -v lines="$lines" -v rom="$rom" -v kvc="$kvc" -v asm="$asm" -v peak="$peak" 'BEGIN {
    printf "%-8d %8d %10.1f %10.1f %10.1f %6.2f %8.1f%% %8.1f\n", lines, rom, kvc / 1e6, asm / 1e6,
      (kvc - asm) / 1e6, kvc / asm, 100 * (kvc - asm) / kvc, peak / 1024 }'
done
echo "($runs compiles per size, medians; $(nproc) cores; $(date +%Y-%m-%d))"
