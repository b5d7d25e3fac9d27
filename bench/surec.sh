#!/usr/bin/env bash
# The tray role as a whole process, on a virtual desktop with a tray (run it through tests/pencere/calistir
# --tepsi): the time from the start to the tray icon on screen, the peak resident memory once started, and the CPU
# time all its threads use over 30 s of idling with an AI chat in front. Each start has a fresh data folder; the
# figures are the medians of the starts.
#
#   surec.sh <program> [starts, default 5] [idle seconds, default 30]
set -uo pipefail
program="$1" kac="${2:-5}" bos="${3:-30}"
gecici=$(mktemp -d)
pid=""
trap '[[ -n "$pid" ]] && kill -9 "$pid" 2>/dev/null; rm -rf "$gecici"' EXIT

cat >"$gecici/masaustu.json" <<'JSON'
{"on_plan": 12, "animasyon": false,
 "pencereler": [{"hwnd": 12, "yol": "C:\\Users\\u\\AppData\\Local\\AnthropicClaude\\app-1.0\\claude.exe", "baslik": "Claude"}]}
JSON
export ORMIVAST_TAKLIT="$gecici/masaustu.json"

simge_var() { [[ -n "$(xdotool search --onlyvisible --class vantorel 2>/dev/null)" ]]; }
# CPU time of every thread of $1 in nanoseconds.
cpu_ns() {
    local t toplam=0 s
    for t in /proc/"$1"/task/*/schedstat; do
        read -r s _ <"$t" 2>/dev/null && toplam=$((toplam + s))
    done
    echo "$toplam"
}
medyan() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

: >"$gecici/baslangic" >"$gecici/rss" >"$gecici/cpu"
for ((n = 1; n <= kac; n++)); do
    export LOCALAPPDATA="$gecici/yerel$n"
    mkdir -p "$LOCALAPPDATA/Vantorel"
    echo '{"tanitim_goruldu": true, "son_surum": "1.0.2"}' >"$LOCALAPPDATA/Vantorel/ayarlar.json"
    bas=$(date +%s%N)
    "$program" >/dev/null 2>&1 &
    pid=$!
    until simge_var; do
        kill -0 "$pid" 2>/dev/null || { echo "the program ended before its tray icon showed" >&2; exit 1; }
    done
    echo $((($(date +%s%N) - bas) / 1000000)) >>"$gecici/baslangic"
    sleep 2 # the start's own work settles
    awk '/VmHWM/ {print int($2 / 1024)}' /proc/"$pid"/status >>"$gecici/rss"
    c0=$(cpu_ns "$pid")
    sleep "$bos"
    c1=$(cpu_ns "$pid")
    awk -v a="$c0" -v b="$c1" 'BEGIN {printf "%.1f\n", (b - a) / 1e6}' >>"$gecici/cpu"
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=""
done

printf 'start to tray icon  %s ms   (each: %s)\n' "$(medyan <"$gecici/baslangic")" "$(tr '\n' ' ' <"$gecici/baslangic")"
printf 'peak RSS            %s MB   (each: %s)\n' "$(medyan <"$gecici/rss")" "$(tr '\n' ' ' <"$gecici/rss")"
printf 'CPU over %s s idle  %s ms   (each: %s)\n' "$bos" "$(medyan <"$gecici/cpu")" "$(tr '\n' ' ' <"$gecici/cpu")"
