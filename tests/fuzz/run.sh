#!/usr/bin/env bash
# Runs the two fuzz targets of a KVC_FUZZ build for a bounded time in all,
# three fifths for the compile's target and the rest for the listing
# stage's.
# The compile's target is seeded with the shipped examples, the inputs kept
# in tests/fuzz/regressions/ and the programs of the test suite
# (KVC_FUZZ_SEEDS, filled by a test run); the listing stage's with the
# first listings of the examples and of a sample of those programs, made
# once here, and the inputs kept in tests/fuzz/listing-regressions/.
# Fails on any crash, leak or hang and names the input that caused it.
#
#   tests/fuzz/run.sh <fuzz build directory> [seconds] [seed directory]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
seconds=${2:-60}
seeds=${3:-}
# Programs of the test suite whose first listings seed the listing stage.
listing_sample=40

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/seeds" "$work/listing-corpus" "$work/listing-seeds" "$work/artifacts"
# The examples, plain (form byte 0) and in the container (form byte 1).
for example in examples/*.txt; do
  case "$example" in *.inf.txt) continue ;; esac
  for form in 0 1; do
    { printf "\\$form"; cat "$example"; } >"$work/seeds/$(basename "$example").$form"
  done
done
cp tests/fuzz/regressions/* "$work/seeds/" 2>/dev/null || true

sample=("$work"/seeds/*)
if [ -n "$seeds" ]; then
  mapfile -t -O ${#sample[@]} sample < <(find "$seeds" -maxdepth 1 -type f | sort | head -n "$listing_sample")
fi
cp tests/fuzz/listing-regressions/* "$work/listing-seeds/" 2>/dev/null || true
first_time=$((seconds * 3 / 5))
# The listing seeds are made while the compile's target runs: they cost no
# time of the whole, and those not made within the first slot are left out.
timeout -s TERM "$first_time" "$build/kvc_listing_seeds" "$build" "$work/listing-seeds" "${sample[@]}" \
  >"$work/listing-seeds.log" 2>&1 &
seeding=$!

status=0
# libFuzzer's exit status when interrupted.
interrupted=72
# fuzz <target> <seconds> <corpus and seed directories>...
fuzz() {
  local target=$1 time=$2 run=0
  shift 2
  # libFuzzer stops itself at its time, except in its first pass over the
  # seeds, which a busy machine can stretch past the slot: an interrupt
  # ends that pass there, and a fuzzer that ignores it is killed.
  timeout --preserve-status -s INT --kill-after=10 $((time + 2)) "$build/$target" -max_total_time="$time" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-" \
    "$@" >"$work/$target.log" 2>&1 || run=$?
  echo "$target:"
  grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|Done|stat::number_of_executed_units|stat::average_exec_per_sec)' \
    "$work/$target.log" || true
  if [ "$run" -eq "$interrupted" ]; then
    echo "(its first pass over the seeds was cut off at the end of its ${time} s)"
  elif [ "$run" -ne 0 ]; then
    status=$run
    tail -n 60 "$work/$target.log"
  fi
}
fuzz kvc_fuzz "$first_time" -max_len=8192 "$work/corpus" "$work/seeds" ${seeds:+"$seeds"}
seeded=0
wait "$seeding" || seeded=$?
# 124: cut off at the end of the slot, with the seeds made so far. The
# compiles' own error lines matter only when the seeding failed.
if [ "$seeded" -eq 0 ]; then
  tail -n 1 "$work/listing-seeds.log"
elif [ "$seeded" -eq 124 ]; then
  echo "listing seeds: cut off at the end of the ${first_time} s slot, with those made so far"
else
  cat "$work/listing-seeds.log"
  status=$seeded
fi
listing_time=$((seconds - first_time))
# Listings are long: the longest seed sets the longest input.
fuzz kvc_listing_fuzz "$listing_time" "$work/listing-corpus" "$work/listing-seeds"

if [ "$status" -ne 0 ] || ls "$work/artifacts/"* >/dev/null 2>&1; then
  for artifact in "$work/artifacts/"*; do
    [ -e "$artifact" ] || continue
    name=$(basename "$artifact")
    mkdir -p build-fuzz-findings
    cp "$artifact" "build-fuzz-findings/$name"
    echo "fuzzing found $name (kept in build-fuzz-findings/): add it to tests/fuzz/regressions/" \
      "(kvc_fuzz) or tests/fuzz/listing-regressions/ (kvc_listing_fuzz) and mend the fault"
  done
  echo "fuzzing failed (status $status)" >&2
  exit 1
fi
echo "fuzzing: no crash, leak or hang in ${seconds} s"
