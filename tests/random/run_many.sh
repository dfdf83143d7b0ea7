#!/usr/bin/env bash
# Runs the random program test over many seeds by hand:
#   tests/random/run_many.sh <first-seed> <count> [-j jobs]
# Each job runs a slice of the seeds; each failing seed is printed with the
# smallest failing statement list the test's shrinker found (and its part
# and setting), and the totals of programs and statements run, the
# statements drawn per family, the programs per part and per setting, and
# how the programs declare their variables close the output.
set -euo pipefail
cd "$(dirname "$0")/../.."
first=${1:?first seed}
count=${2:?count}
jobs=4
if [ "${3:-}" = -j ]; then jobs=${4:?jobs}; fi
tests=build/kvc_tests
[ -x "$tests" ] || { echo "build the tests first (build/kvc_tests)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
per=$(((count + jobs - 1) / jobs))
pids=()
for ((j = 0; j < jobs; j++)); do
  start=$((first + j * per))
  n=$((first + count - start))
  ((n > per)) && n=$per
  ((n <= 0)) && break
  KVC_RANDOM_SEEDS="$start:$n" "$tests" --gtest_filter=RandomProgramsByHand.SeedRange >"$out/$j.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
# The failures: each starts at the line naming its seed.
cat "$out"/*.log | awk '/seed [0-9]+ .*fails/ {show = 1} /^\[/ {show = 0} show'
awk '/^random programs:/ {p += $3; s += $5} END {printf "total: %d programs, %d statements\n", p, s}' "$out"/*.log
for kind in family part setting config layout; do
  awk -v kind="$kind" '$1 == kind {sub("^" kind " ", ""); n = $NF; $NF = ""; c[$0] += n}
    END {for (f in c) printf "  %s %s %d\n", kind, f, c[f]}' "$out"/*.log | sort
done
failed=$(cat "$out"/*.log | grep -c "seed [0-9]* .*fails" || true)
echo "failing seeds: $failed"
exit $status
