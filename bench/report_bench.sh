#!/bin/sh
# The printed expense details over large expense files against cat of the same file.
# Usage: sh bench/report_bench.sh BUILD_DIR [RECORD_COUNTS...]
build=${1:-build}
[ $# -gt 0 ] && shift
exec "$build/report_bench" "$@"
