#!/usr/bin/env bash
# The program's two roles as processes: the --mcp server maps no Qt library and not the tray module; the tray role
# loads its module from the program's own folder only (not through the library search path or the current folder),
# and a program without it says so on standard error and ends with status 1.
#
#   tepsi_modulu.sh <program>
set -uo pipefail
program="$1"
modul="$(dirname "$program")/vantorel_tepsi.so"

gecici=$(mktemp -d)
mcp=""
trap '[[ -n "$mcp" ]] && kill "$mcp" 2>/dev/null; rm -rf "$gecici"' EXIT
# Every failed check is reported; the run fails if any did.
hatalar=0
hata() { echo "FAILED: $*" >&2; ((++hatalar)); }
export LOCALAPPDATA="$gecici/yerel"
mkdir -p "$LOCALAPPDATA"
ulimit -c 0

[[ -f "$modul" ]] || hata "the tray module is not beside the program: $modul"
readelf -d "$program" | grep -q 'NEEDED.*libQt' && hata "the program itself needs a Qt library"

# A running server, after its first answer: nothing of Qt or of the tray module among its mappings.
mkfifo "$gecici/girdi"
"$program" --mcp --kok "$gecici" <"$gecici/girdi" >"$gecici/cikti" 2>"$gecici/mcp_hata" &
mcp=$!
exec 3>"$gecici/girdi"
echo '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-11-25","capabilities":{},"clientInfo":{"name":"t","version":"0"}}}' >&3
for ((i = 0; i < 100; i++)); do
    [[ -s "$gecici/cikti" ]] && break
    sleep 0.1
done
if [[ ! -s "$gecici/cikti" ]]; then
    hata "the MCP server did not answer initialize"
elif grep -E 'libQt6|vantorel_tepsi' "/proc/$mcp/maps" >"$gecici/qt"; then
    hata "the MCP server maps $(awk '{print $6}' "$gecici/qt" | sort -u | tr '\n' ' ')"
fi
grep -q '"serverInfo"' "$gecici/cikti" || hata "unexpected initialize answer: $(head -c 300 "$gecici/cikti")"
exec 3>&-
wait "$mcp" || hata "the MCP server ended with $? at the end of its input"
mcp=""

# The tray role starts the toolkit from the module: a platform that does not exist stops it there, in Qt's words.
{ QT_QPA_PLATFORM=ormivast-yok "$program" >/dev/null 2>"$gecici/tepsi_hata"; } 2>/dev/null # Qt aborts
durum=$?
((durum != 0)) || hata "the tray role with a missing display platform ended with 0"
grep -q 'ormivast-yok' "$gecici/tepsi_hata" || hata "the tray role did not start Qt: $(head -c 300 "$gecici/tepsi_hata")"
grep -q 'cannot load the tray application' "$gecici/tepsi_hata" && hata "the tray module was not loaded"

# A copy of the program alone: the module beside the original, in the current folder and on the library search
# path, is not taken; a file of the module's name without its entry point is refused.
mkdir "$gecici/yalniz"
cp "$program" "$gecici/yalniz/vantorel"
cp "$modul" "$gecici/vantorel_tepsi.so"
yalniz() {
    (cd "$gecici" && LD_LIBRARY_PATH="$gecici:$(dirname "$program")" QT_QPA_PLATFORM=offscreen \
        "$gecici/yalniz/vantorel" >/dev/null 2>"$gecici/yalniz_hata")
}
yalniz
durum=$?
((durum == 1)) || hata "a program without its tray module ended with $durum, not 1"
grep -q '^vantorel: cannot load the tray application: .*yalniz/vantorel_tepsi.so' "$gecici/yalniz_hata" ||
    hata "no word of the missing tray module: $(head -c 300 "$gecici/yalniz_hata")"

for kutuphane in /lib/x86_64-linux-gnu/libz.so.1 /usr/lib/x86_64-linux-gnu/libz.so.1; do
    [[ -f "$kutuphane" ]] && break
done
cp "$kutuphane" "$gecici/yalniz/vantorel_tepsi.so"
yalniz
durum=$?
((durum == 1)) || hata "a tray module without its entry point: status $durum, not 1"
grep -q 'vantorel_tepsi.so has no entry point ormivast_tepsi_main' "$gecici/yalniz_hata" ||
    hata "no word of the missing entry point: $(head -c 300 "$gecici/yalniz_hata")"

# The --mcp role needs no module at all.
rm "$gecici/yalniz/vantorel_tepsi.so"
echo '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-11-25","capabilities":{},"clientInfo":{"name":"t","version":"0"}}}' |
    "$gecici/yalniz/vantorel" --mcp --kok "$gecici" 2>/dev/null | grep -q '"serverInfo"' ||
    hata "the MCP server does not start without the tray module"

((hatalar == 0)) && echo "the two roles keep apart"
exit $((hatalar > 0))
