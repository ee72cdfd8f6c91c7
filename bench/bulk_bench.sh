#!/bin/sh
# The bulk commands (reports, exports, check, repair) against their floor at 100k and 1M transactions.
# Usage: sh bench/bulk_bench.sh BUILD_DIR [--bin NAME=PATH ...] [RECORD_COUNTS...]
build=${1:-build}
[ $# -gt 0 ] && shift
exec "$build/bulk_bench" "$@"
