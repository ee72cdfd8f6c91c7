#!/bin/sh
# Every benchmark in turn, each one's own output as it runs, then one table of all their figures
# (the "row" lines each prints; see bench_common.h).
# Usage: sh bench/all.sh BUILD_DIR [--bin NAME=PATH ...]
#   each --bin is another ledgerly program raced beside this build where a benchmark races programs
build=${1:-build}
[ $# -gt 0 ] && shift
here=$(dirname "$0")
rows=$(mktemp "${TMPDIR:-/tmp}/ledgerly-bench-rows-XXXXXX")
trap 'rm -f "$rows"' EXIT INT TERM

# Shows a benchmark's output as it comes and keeps its rows for the table.
keep_rows() {
    while IFS= read -r line; do
        case $line in
            "row	"*) printf '%s\n' "$line" >> "$rows" ;;
            *) printf '%s\n' "$line" ;;
        esac
    done
}

for s in "$here"/*.sh; do
    [ -f "$s" ] || continue
    name=$(basename "$s" .sh)
    [ "$name" = all ] && continue
    echo
    echo "== $name"
    # a benchmark that fails says so in its own output; the others still run
    case $name in
        bulk_bench) sh "$s" "$build" "$@" 2>&1 | keep_rows ;;
        *) sh "$s" "$build" 2>&1 | keep_rows ;;
    esac
done

echo
echo "== every benchmark (time and floor in seconds; ratio = time / floor)"
awk -F '\t' '
    BEGIN { n = 1; cell[1, 1] = "what"; cell[1, 2] = "count"; cell[1, 3] = "time"; cell[1, 4] = "floor"
            cell[1, 5] = "ratio"; cell[1, 6] = "goal"; cell[1, 7] = "peak MB" }
    $1 == "row" { ++n; for (c = 1; c <= 7; ++c) cell[n, c] = ($(c + 1) == "" ? "-" : $(c + 1)) }
    END {
        for (c = 1; c <= 7; ++c) for (r = 1; r <= n; ++r) if (length(cell[r, c]) > w[c]) w[c] = length(cell[r, c])
        for (r = 1; r <= n; ++r) {
            line = sprintf("%-" w[1] "s", cell[r, 1])
            for (c = 2; c <= 7; ++c)
                line = line "  " (c == 6 ? sprintf("%-" w[c] "s", cell[r, c]) : sprintf("%" w[c] "s", cell[r, c]))
            print line
        }
    }' "$rows"
