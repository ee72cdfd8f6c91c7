#!/bin/sh
# Finding cheque and invoice numbers, and opening a record to edit, over large transaction files
# against cat of the file searched.
# Usage: sh bench/find_bench.sh BUILD_DIR [TRANSACTION_COUNTS...]
build=${1:-build}
[ $# -gt 0 ] && shift
exec "$build/find_bench" "$@"
