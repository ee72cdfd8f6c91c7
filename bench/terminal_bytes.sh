#!/bin/sh
# What Ledgerly sends to the terminal: bytes per second while idle on the main menu, bytes per
# highlight move, and the bytes of a full redraw. Runs the built program in a private tmux server
# at 80 x 25 in a fresh temporary folder and captures the pane's output with pipe-pane.
# Usage: sh bench/terminal_bytes.sh BUILD_DIR
set -eu

BUILD=${1:-build}
BIN="$(cd "$BUILD" 2>/dev/null && pwd)/ledgerly"
if [ ! -x "$BIN" ]; then
    echo "terminal_bytes: no ledgerly program in $BUILD" >&2
    exit 1
fi
if ! command -v tmux >/dev/null 2>&1; then
    echo "terminal_bytes: tmux is needed (apt-get install tmux)" >&2
    exit 1
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/ledgerly-bench-XXXXXX")
mkdir "$WORK/run"
SOCK="$WORK/tmux.sock"        # a server of our own: the user's sessions are never touched
CAP="$WORK/pane.bytes"
: > "$CAP"

tm() { tmux -S "$SOCK" "$@"; }
cleanup() {
    tm kill-server >/dev/null 2>&1 || true
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

bytes() { wc -c < "$CAP" | tr -d ' '; }

# Waits up to $2 seconds for text $1 on the pane.
wait_for() {
    tries=0
    while ! tm capture-pane -p -t bench | grep -q -- "$1"; do
        tries=$((tries + 1))
        if [ "$tries" -gt $(($2 * 20)) ]; then
            echo "terminal_bytes: \"$1\" did not appear; the pane shows:" >&2
            tm capture-pane -p -t bench >&2 || true
            exit 1
        fi
        sleep 0.05
    done
}

# The program starts only once the capture is on, so its first screen is counted whole.
tm new-session -d -s bench -x 80 -y 25 -c "$WORK/run" \
    "while [ ! -f go ]; do sleep 0.05; done; exec '$BIN'"
tm set-option -t bench status off >/dev/null
pane_term=$(tm show-options -gv default-terminal 2>/dev/null || echo unknown)
tm resize-window -t bench -x 80 -y 25 >/dev/null 2>&1 || true
tm pipe-pane -o -t bench "cat >> '$CAP'"
sleep 0.3
touch "$WORK/run/go"

# A fresh folder has no company information: its entry screen is the first screen.
wait_for "F10 to save Entry" 10
sleep 0.5
first_screen=$(bytes)

# Saving it draws the main screen and the main menu.
before=$(bytes)
tm send-keys -t bench "Bench Co" F10
wait_for "Main Menu" 10
sleep 0.5
main_screen=$(($(bytes) - before))

# Idle on the main menu: only the clock changes.
sleep 1
idle_start=$(bytes)
sleep 10
idle_end=$(bytes)
idle_rate=$(((idle_end - idle_start) / 10))

# Twenty highlight moves, less what the clock sent meanwhile.
t0=$(date +%s)
moves_start=$(bytes)
i=0
while [ "$i" -lt 20 ]; do
    tm send-keys -t bench Up
    sleep 0.1
    i=$((i + 1))
done
sleep 0.5
moves_end=$(bytes)
t1=$(date +%s)
clock_part=$((idle_rate * (t1 - t0)))
per_move=$(((moves_end - moves_start - clock_part) / 20))
[ "$per_move" -lt 0 ] && per_move=0

tm send-keys -t bench End Enter
sleep 0.5

echo "terminal bytes (80 x 25, tmux, TERM=$pane_term):"
echo "  idle on the main menu:    $idle_rate bytes/s (goal: at most 20)"
echo "  one highlight move:       $per_move bytes (goal: at most 140)"
echo "  full redraw, first screen: $first_screen bytes (terminal set-up included)"
echo "  full redraw, main screen:  $main_screen bytes (goal: under 2500)"
# The same as rows of the table of every benchmark (bench_common.h): a byte count in the count column.
printf 'row\t%s\t%s\t-\t-\t-\t%s\t-\n' "terminal: bytes/s idle on the main menu" "$idle_rate" "<= 20" \
    "terminal: bytes of one highlight move" "$per_move" "<= 140" \
    "terminal: bytes of the main screen drawn whole" "$main_screen" "< 2500"
