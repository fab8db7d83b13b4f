#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Figures of the start-up: time from start to the main window shown and peak resident memory of
# the staged program under Xvfb (median of several runs), and the parse time of a text file with
# 10,000 entries. Usage: bench/startup/measure.sh [build dir]
set -euo pipefail
BUILD=${1:-build}
STAGE=$BUILD/stage
RUNS=${RUNS:-5}

# A private display and a scratch folder, both gone at exit.
source "$(dirname "$0")/../../tests/e2e/xsession.sh"
start_xvfb

times=() ; rss=()
for run in $(seq "$RUNS"); do
    rm -f "$TMP/t.ini"
    start=$(date +%s%N)
    "$STAGE/bin/Tarvolin" -S -o "$TMP/t.ini" 2>/dev/null &
    pid=$!
    # xdotool's own --sync polls only every half second. A program that ends or never shows its
    # window within a minute gives no figure.
    until xdotool search --onlyvisible --name '^Korvatek Tarvolin' >/dev/null 2>&1; do
        if ! kill -0 $pid 2>/dev/null; then
            echo "measure.sh: $STAGE/bin/Tarvolin ended before its main window showed" >&2
            exit 1
        fi
        if [ $(( ($(date +%s%N) - start) / 1000000000 )) -ge 60 ]; then
            kill $pid
            echo "measure.sh: no main window of $STAGE/bin/Tarvolin within 60 s" >&2
            exit 1
        fi
        sleep 0.005
    done
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
    sleep 0.5
    rss+=($(awk '/VmHWM/ {print $2}' /proc/$pid/status))
    kill $pid; wait $pid 2>/dev/null || true
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "start to main window shown: $(median "${times[@]}") ms (median of $RUNS: ${times[*]})"
echo "peak resident memory:      $(median "${rss[@]}") KiB (median of $RUNS: ${rss[*]})"
"$BUILD/bench/startup/text_parse_bench" --benchmark_min_time=0.5 2>/dev/null | grep -E 'Parse|Benchmark'
