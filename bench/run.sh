#!/usr/bin/env bash
# kvc against the assembler on generated programs of about 2,000, 20,000
# and 60,000 statement lines (or the sizes given as arguments). A benchmark,
# not a test: it prints a table.
#
# Each size: kvc compiles the program RUNS times (default 5); the assembler
# adapter alone assembles kvc's final source twice per compile, as kvc runs
# it twice. Times are medians, in milliseconds:
#   kvc, asm     wall time of the compile, and of the two assembler runs
#   ratio        kvc / asm (the target is at most 1.15)
#   own, own %   kvc's own share: kvc - asm, and that of kvc
#   cpu ...      the same three from CPU time (a process's own and that of
#                the programs it waited for), the least of the runs: the
#                run least disturbed by other work, steadier than a median
#                on a shared machine, where single runs vary by half
#   peak MB      /usr/bin/time's maximum resident set size of the compile
#                (kvc, or the assembler it waits for, whichever is larger)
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

timed() { build/kvc_bench_program time "$@"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
least() { sort -n | head -n 1; }

printf '%-7s %7s %8s %8s %6s %7s %6s %8s %8s %6s %6s %7s\n' lines rom kvc asm ratio own "own %" \
  "cpu kvc" "cpu asm" ratio "own %" "peak MB"
for size in "${sizes[@]}"; do
  program="$work/p$size.imc"
  lines=$(build/kvc_bench_program write "$size" "$program")
  mkdir -p "$work/asm"
  : >"$work/kvc.times"
  : >"$work/asm.times"
  : >"$work/peak.kb"
  for ((r = 0; r < runs; r++)); do
    /usr/bin/time -v -o "$work/time.txt" build/kvc_bench_program time build/kvc "$program" >>"$work/kvc.times" || true
    if [ "$(tail -n 1 "${program%.imc}.QRE" | tr -d '\r')" != SUCCESS ]; then
      echo "the $size-line program did not compile:" >&2
      cat "${program%.imc}.QRE" >&2
      exit 1
    fi
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt" >>"$work/peak.kb"

    cp "${program%.imc}.asm" "$work/asm/ASL.QMA"
    both=0
    cpu=0
    for pass in 1 2; do
      read -r w c < <(timed build/mpasmx /e+ /l+ /x- /w2 /c- /m+ /q /s "$work/asm/ASL.QMA" || true)
      both=$((both + w))
      cpu=$((cpu + c))
    done
    echo "$both $cpu" >>"$work/asm.times"
  done
  kvc=$(cut -d' ' -f1 "$work/kvc.times" | median)
  kvccpu=$(cut -d' ' -f2 "$work/kvc.times" | least)
  asm=$(cut -d' ' -f1 "$work/asm.times" | median)
  asmcpu=$(cut -d' ' -f2 "$work/asm.times" | least)
  peak=$(median <"$work/peak.kb")
  rom=$(head -n 1 "${program%.imc}.QRE" | cut -d, -f2)
  awk -v lines="$lines" -v rom="$rom" -v kvc="$kvc" -v asm="$asm" -v kc="$kvccpu" -v ac="$asmcpu" -v peak="$peak" 'BEGIN {
    printf "%-7d %7d %8.1f %8.1f %6.2f %7.1f %5.1f%% %8.1f %8.1f %6.2f %5.1f%% %7.1f\n", lines, rom,
      kvc / 1e3, asm / 1e3, kvc / asm, (kvc - asm) / 1e3, 100 * (kvc - asm) / kvc,
      kc / 1e3, ac / 1e3, kc / ac, 100 * (kc - ac) / kc, peak / 1024 }'
done
echo "($runs compiles per size, medians, CPU the least; $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg); $(date +%Y-%m-%d))"
