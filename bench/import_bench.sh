#!/bin/sh
# The import of a large statement into large books against the export of the same books.
# Usage: sh bench/import_bench.sh BUILD_DIR [RECORD_COUNTS...]
build=${1:-build}
[ $# -gt 0 ] && shift
exec "$build/import_bench" "$@"
