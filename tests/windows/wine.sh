#!/usr/bin/env bash
# Runs a Windows program under wine in a prefix of the build:  wine.sh <wine> <prefix> <program.exe> [arguments...]
#                                          and ends that prefix's wine:  wine.sh <wine> <prefix> --durdur
# The first call starts wine's server for the prefix, persistent and detached from the caller's standard streams,
# and brings wine's own background programs up once, detached too: no process wine leaves behind then holds a
# test's output pipe open, and every later run takes a tenth of a second instead of seconds.
set -euo pipefail
wine="$1" onek="$2"
shift 2
# wine's own messages are off unless the caller asks for some.
export WINEPREFIX="$onek" WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
wineserver="$(dirname "$(readlink -f "$wine")")/wineserver"
[ -x "$wineserver" ] || wineserver="$(command -v wineserver)"

if [ "${1:-}" = --durdur ]; then
    "$wineserver" -k 2>/dev/null || true
    exit 0
fi

mkdir -p "$onek"
(
    flock 9
    # Status 0: a new server was started (2: one is running already).
    # Neither the server nor what it starts may keep the lock's descriptor, or the lock would outlive this block.
    if "$wineserver" -p600 </dev/null >/dev/null 2>&1 9>&-; then
        # wine sets LOCALAPPDATA from the profile in every process, over the caller's value; without the profile's
        # value the caller's own reaches the program, as on Windows, where a parent hands its environment on. The
        # profile puts the value back when a server starts, so it goes at every start.
        "$wine" reg delete 'HKCU\Volatile Environment' /v LOCALAPPDATA /f </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"$onek/.kilit"
exec "$wine" "$@"
