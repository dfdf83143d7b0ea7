#!/usr/bin/env bash
# kvc's whole compile against the assembler itself: programs of two mixes at
# three sizes each, every compile paired with two runs of gpasm, on the two
# sources kvc assembles (the first and the final one), with the switches the
# adapter gives it. A benchmark, not a test: it prints a table
# (bench/README.md says how to read it).
#
#   bash bench/run.sh [lines ...]
#
# Sizes are statement lines: by default 2,000, 20,000 and 60,000 of the
# statement mix, and 2,000, 8,000 and 16,000 of the dense mix (the largest
# that fits the device). Sizes given as arguments apply to both mixes.
# Environment:
#   RUNS=n        paired runs per program (default 11)
#   MIXES="..."   the mixes to run (default "statements dense")
#   BEFORE=dir    a build directory of another kvc (with its mpasmx and
#                 kvc.ini): its compiles are paired with the same gpasm runs,
#                 and its .asm, .lst and .hex must equal this build's
#   SHOW_ROWS=1   prints every run's figures too, on stderr
#
# Times are CPU times of the whole process tree (the program's own and that
# of the programs it waited for), medians of the runs; each ratio is the
# median of the per-run ratios, so a run slowed by other work on the
# machine weighs no more than any other. "kvc own" and "adapter" are the
# CPU time of the kvc process alone, against the two gpasm runs, and of
# one adapter process alone, against gpasm on the final source.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${RUNS:-11}
mixes=(${MIXES:-statements dense})
gpasm=$(command -v gpasm)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j4 --target kvc mpasmx device_data kvc_bench_program >/dev/null
tool="$root/build/kvc_bench_program"
builds=("$root/build")
if [ -n "${BEFORE:-}" ]; then
  before=$(cd "$BEFORE" && pwd)
  for f in kvc mpasmx kvc.ini; do
    [ -e "$before/$f" ] || { echo "BEFORE: no $f in $before" >&2; exit 2; }
  done
  builds+=("$before")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$tool" check build/kvc "$work" >"$work/check.txt"; then
  cat "$work/check.txt"
  exit 1
fi

# kvc assembles two sources: the first, with its branches as placeholders,
# and the final one. A copy of kvc whose assembler is a script keeps the
# first, so that gpasm can be timed on both.
mkdir -p "$work/capture"
cp build/kvc build/8bit_device.info "$work/capture/"
{ cat build/kvc.ini; printf '[MPASM]\nexe=%s\n' "$work/capture/asm"; } >"$work/capture/kvc.ini"
cat >"$work/capture/asm" <<EOF
#!/bin/sh
for source; do :; done
source=\$(printf '%s' "\$source" | tr '\\\\' /)
[ -e "$work/first.QMA" ] || cp "\$source" "$work/first.QMA"
exec "$root/build/mpasmx" "\$@"
EOF
chmod +x "$work/capture/asm"

# gpasm writes into a directory without its outputs of before, as it does
# when kvc runs it (kvc removes them, in its own time): files written over
# cost the kernel more than new ones.
clean() { rm -f "$1"/ASL.[EeLlHhCc][RrSsEeOo][RrTtXxDd]; }

# One timed run of a command: "CPU own peak", its CPU time with that of the
# programs it waited for (µs), its own alone (µs), the peak memory (kB).
timed() { "$tool" time "$@" | tail -n 1 | awk '{ print $2, $4, $3 }' || true; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The outputs of a compile, with the one line that names the build's
# device directory made alike.
digest() {
  local p=$1
  for ext in asm lst hex; do sed 's|; device file: .*$|; device file:|' "$p.$ext"; done | md5sum | cut -c1-12
}
compiles() { [ "$(tail -n 1 "$1.QRE" | tr -d '\r')" = SUCCESS ]; }

digests=""
declare -A sizes=([statements]="2000 20000 60000" [dense]="2000 8000 16000")
header="mix        lines  source  lst KB     ROM  gpasm x2   kvc ms  ratio  kvc own  adapter  peak MB  us/line"
((${#builds[@]} > 1)) && header+="  kvc before  ratio  kvc own  adapter"
echo "$header"
for mix in "${mixes[@]}"; do
  list=("$@")
  ((${#list[@]})) || list=(${sizes[$mix]})
  for size in "${list[@]}"; do
    : >"$work/rows"
    for b in "${!builds[@]}"; do
      mkdir -p "$work/b$b"
      lines=$("$tool" write "$mix" "$size" "$work/b$b/p.imc")
      # From beside the program: the assembly source's header names it as given.
      (cd "$work/b$b" && SOURCE_DATE_EPOCH=1700000000 "${builds[$b]}/kvc" p.imc) || true
      if ! compiles "$work/b$b/p"; then
        echo "the $mix program of $size lines does not compile with ${builds[$b]}:" >&2
        cat "$work/b$b/p.QRE" >&2
        exit 1
      fi
      digest "$work/b$b/p" >"$work/b$b/digest"
    done
    if ((${#builds[@]} > 1)) && ! cmp -s "$work/b0/digest" "$work/b1/digest"; then
      echo "the $mix program of $size lines: .asm, .lst or .hex differ from those of $before" >&2
      exit 1
    fi
    rm -f "$work/first.QMA"
    (cd "$work/b0" && "$work/capture/kvc" p.imc) || true
    mkdir -p "$work/first" "$work/asm"
    cp "$work/first.QMA" "$work/first/ASL.QMA"
    cp "$work/b0/p.asm" "$work/asm/ASL.QMA"
    # Per run: gpasm on the first and on the final source, then for each
    # build its compile (CPU, own, peak) and its adapter alone on the final
    # source (CPU, own).
    for ((r = 0; r < runs; r++)); do
      clean "$work/first"
      row="$(cd "$work/first" && timed "$gpasm" -e OFF -k -i -w 2 -- ASL.QMA | cut -d' ' -f1)"
      clean "$work/asm"
      row+=" $(cd "$work/asm" && timed "$gpasm" -e OFF -k -i -w 2 -- ASL.QMA | cut -d' ' -f1)"
      for b in "${!builds[@]}"; do
        row+=" $(cd "$work/b$b" && timed "${builds[$b]}/kvc" p.imc)"
        clean "$work/asm"
        row+=" $(cd "$work/asm" && timed "${builds[$b]}/mpasmx" /e+ /l+ /x- /w2 /c- /m+ /q /s ASL.QMA | cut -d' ' -f1-2)"
      done
      echo "$row" >>"$work/rows"
    done
    [ -n "${SHOW_ROWS:-}" ] && cat "$work/rows" >&2
    col() { awk '{ g = $1 + $2; print '"$1"' }' "$work/rows" | median; }
    # The columns of build b: compile CPU, own, peak, adapter CPU, own.
    f() { echo "\$$((3 + 5 * $1 + $2))"; }
    source=$(wc -l <"$work/b0/p.asm")
    listing=$(($(wc -c <"$work/b0/p.lst") / 1024))
    rom=$(head -n 1 "$work/b0/p.QRE" | cut -d, -f2)
    line=$(printf '%-10s %6d %7d %7d %7d %9.1f %8.1f %6.3f %7.1f%% %7.1f%% %8.1f %8.1f' "$mix" "$lines" "$source" \
      "$listing" "$rom" "$(col 'g / 1e3')" "$(col "$(f 0 0) / 1e3")" "$(col "$(f 0 0) / g")" \
      "$(col "100 * $(f 0 1) / g")" "$(col "100 * $(f 0 4) / \$2")" "$(col "$(f 0 2) / 1024")" \
      "$(col "$(f 0 0) / $lines")")
    if ((${#builds[@]} > 1)); then
      line+=$(printf '  %10.1f %6.3f %7.1f%% %7.1f%%' "$(col "$(f 1 0) / 1e3")" "$(col "$(f 1 0) / g")" \
        "$(col "100 * $(f 1 1) / g")" "$(col "100 * $(f 1 4) / \$2")")
    fi
    echo "$line"
    digests+=" $mix/$lines:$(cat "$work/b0/digest")"
  done
done
echo "($runs paired runs per program, medians of CPU time; $(nproc) cores;" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; $(date '+%Y-%m-%d %H:%M'))"
((${#builds[@]} > 1)) && echo "(.asm, .lst and .hex identical to those of $before)"
echo "(outputs, md5 of .asm .lst .hex with SOURCE_DATE_EPOCH=1700000000:$digests)"
