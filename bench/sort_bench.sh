#!/bin/sh
# The expense-file sort raced as whole processes against GNU sort at the same memory budget, with
# the page-cache copy of the same bytes as the floor.
# Usage: sh bench/sort_bench.sh BUILD_DIR [RECORD_COUNTS...]
build=${1:-build}
[ $# -gt 0 ] && shift
exec "$build/sort_bench" "$@"
