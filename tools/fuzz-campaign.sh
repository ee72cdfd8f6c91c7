#!/bin/sh
# A fresh fuzz campaign: every target of fuzz/ from its seed files for SECONDS each (all at once,
# JOBS at a time), then one line per target: inputs tried, crashes, hangs, other findings.
# Usage: sh tools/fuzz-campaign.sh [SECONDS] [JOBS]   (after `make fuzz`)
set -u
seconds=${1:-300}
jobs=${2:-6}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/ledgerly-campaign-XXXXXX)
targets=$(cd "$root/fuzz/seeds" && ls)
run() {
  t=$1
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  cp "$root/fuzz/seeds/$t/"* "$work/$t/corpus/"
  "$root/build-fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$work/$t/findings/" "$work/$t/corpus" > "$work/$t/log" 2>&1
}
running=0
for t in $targets; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait; running=0; fi
done
wait
printf '%-10s %12s %8s %6s %8s\n' target inputs crashes hangs other
for t in $targets; do
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log")
  crashes=$(ls "$work/$t/findings" | grep -c '^crash-')
  hangs=$(ls "$work/$t/findings" | grep -c '^timeout-')
  other=$(ls "$work/$t/findings" | grep -vc '^crash-\|^timeout-')
  printf '%-10s %12s %8s %6s %8s\n' "$t" "${inputs:-?}" "$crashes" "$hangs" "$other"
done
echo "logs and findings: $work"
