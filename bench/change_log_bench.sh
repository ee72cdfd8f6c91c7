#!/bin/sh
# The cost of the change log on a save: the same saves with and without it, and the log's bytes.
# Usage: sh bench/change_log_bench.sh BUILD_DIR [SAVE_COUNTS...]
build=${1:-build}
[ $# -gt 0 ] && shift
exec "$build/change_log_bench" "$@"
