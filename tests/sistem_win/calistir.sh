#!/usr/bin/env bash
# Runs a Windows test program under wine:  calistir.sh <wine> <prefix folder> <program.exe> [arguments...]
# The prefix is the build's own (made on first use), wine's debug output is off, the windows the tests create get a
# virtual X display when there is none, and every wine process of the prefix is ended before this returns, so no
# background process keeps ctest's pipes open.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
wine="$1" onek="$2"
shift 2
export WINEPREFIX="$onek" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$onek"
wineserver="$(dirname "$(readlink -f "$wine")")/wineserver"
[ -x "$wineserver" ] || wineserver="$(command -v wineserver)"

sonuc=0
timeout 180 "$wine" "$@" || sonuc=$?
"$wineserver" -k 2>/dev/null || true
exit "$sonuc"
