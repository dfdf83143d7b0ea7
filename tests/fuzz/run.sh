#!/usr/bin/env bash
# Runs the fuzz target of a KVC_FUZZ build for a bounded time, seeded with
# the shipped examples, the inputs kept in tests/fuzz/regressions/ and the
# programs of the test suite (KVC_FUZZ_SEEDS, filled by a test run).
# Fails on any crash, leak or hang and names the input that caused it.
#
#   tests/fuzz/run.sh <fuzz build directory> [seconds] [seed directory]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
seconds=${2:-60}
seeds=${3:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"
# The examples, plain (form byte 0) and in the container (form byte 1).
for example in examples/*.txt; do
  case "$example" in *.inf.txt) continue ;; esac
  for form in 0 1; do
    { printf "\\$form"; cat "$example"; } >"$work/seeds/$(basename "$example").$form"
  done
done
cp tests/fuzz/regressions/* "$work/seeds/" 2>/dev/null || true

status=0
# libFuzzer stops itself; the outer limit catches a fuzzer that does not.
timeout --kill-after=10 $((seconds + 120)) "$build/kvc_fuzz" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "$work/corpus" "$work/seeds" ${seeds:+"$seeds"} >"$work/log" 2>&1 || status=$?
grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$work/log" || true
if [ "$status" -ne 0 ] || ls "$work/artifacts/"* >/dev/null 2>&1; then
  tail -n 60 "$work/log"
  for artifact in "$work/artifacts/"*; do
    [ -e "$artifact" ] || continue
    name=$(basename "$artifact")
    mkdir -p build-fuzz-findings
    cp "$artifact" "build-fuzz-findings/$name"
    echo "fuzzing found $name (kept in build-fuzz-findings/): add it to tests/fuzz/regressions/ and mend the fault"
  done
  echo "fuzzing failed (status $status)" >&2
  exit 1
fi
echo "fuzzing: no crash, leak or hang in ${seconds} s"
