#!/bin/sh
# Sort engine against GNU sort at the same memory budget and std::sort in memory.
# Usage: sh bench/sort_bench.sh BUILD_DIR [RECORD_COUNTS...]
build=${1:-build}
[ $# -gt 0 ] && shift
exec "$build/sort_bench" "$@"
