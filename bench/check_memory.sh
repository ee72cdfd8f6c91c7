#!/bin/sh
# Peak memory of `ledgerly check` over a 1 GB sparse expense file against the same books with an
# empty one: the records are visited a block at a time, so both peaks should be about the same.
# Usage: sh bench/check_memory.sh BUILD_DIR
build=${1:-build}
bin=$(cd "$build" && pwd)/ledgerly
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for set in big small; do
    mkdir -p "$work/$set"
    (
        cd "$work/$set" || exit 1
        head -c 600 /dev/zero > ExpTotal.Dat
        for m in 01 02 03 04 05 06 07 08 09 10 11 12; do head -c 600 /dev/zero > "Expnse$m.Dat"; done
        head -c 78 /dev/zero > RecTotal.Dat
        : > Receipts.Dat
        : > Expenses.Dat
    )
done
truncate -s 1000000000 "$work/big/Expenses.Dat"
echo "check over 1 GB of expense records (A) against an empty expense file (B):"
out=$(farm-bench -n 3 --timeout 300 --vs "$bin check --data $work/small" -- "$bin" check --data "$work/big")
printf '%s\n' "$out"
# A row of the table of every benchmark (bench_common.h): A's median time and its peak, with the
# empty books' peak as its goal (a speed floor it has not: the empty file takes no time).
printf '%s\n' "$out" | awk '
    $1 == "A" && $2 == "wall" { time = $5 }
    $1 == "A" && $2 == "peak" { peak = $5 }
    $1 == "B" && $2 == "peak" { empty = $5 }
    END {
        printf "row\tcheck over 1 GB of expense records\t12500000\t%s\t-\t-\tpeak as an empty file: %s MB\t%s\n",
            time == "" ? "failed" : time, empty == "" ? "-" : empty, peak == "" ? "-" : peak
    }'
