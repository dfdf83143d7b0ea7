#!/usr/bin/env bash
# The listing stage on generated programs of 5,000 and 50,000 lines (and
# any sizes given as arguments). A benchmark, not a test: it prints times.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j8 --target kvc_listing_bench mpasmx device_data >/dev/null
sizes=("$@")
((${#sizes[@]})) || sizes=(5000 50000)
build/kvc_listing_bench "${sizes[@]}"
