#!/bin/sh
# The kill campaign by hand: every operation that changes the books (save, edit, restore, backup,
# new year, repair, import) killed with SIGKILL at RUNS random moments, the program started again
# after each kill, and the books compared with the old and the new state. The moments fall in the
# writing window (timed from the run's first file write, every write slowed by LEDGERLY_KILL_SLOW_US
# microseconds, 1000 unless set). Prints one line of figures per kind, with how many kills landed
# between the first and the last write; exits 1 when a file was torn or a set was left mixed.
# Usage: sh tools/kill-campaign.sh [BUILD_DIR] [RUNS] [SEED]
build=${1:-build}
runs=${2:-100}
seed=${3:-1991}
[ -x "$build/test_cli" ] || { echo "kill-campaign: build the tests first (make test)" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
LEDGERLY_KILL_RUNS=$runs LEDGERLY_KILL_SEED=$seed LEDGERLY_KILL_STRICT=1 \
    "$build/test_cli" --gtest_filter='Kill_Campaign.*' > "$out" 2>&1
status=$?
grep -E '^kill campaign' "$out"
[ $status -eq 0 ] || grep -E 'Failure|neither old nor new|Expected' "$out" | head -20
exit $status
