#!/usr/bin/env bash
# The tray role's whole road with the real program, on a desktop with a window manager and a tray (run it through
# tests/pencere/calistir --tepsi): a temporary data folder, the stand-in desktop with an AI chat in front, and a
# focused window of the user's. Checks that a secret copied to the clipboard brings an "uyari" event within 5 s and
# the alert card on screen while the user's window keeps its focus; that a second start hands over and ends with 0
# while the first runs on; that the tray's exit ends the program with 0 and its reason in the log; and that no
# secret value or custom term reaches any file of the data folder. Saves a screenshot of the desktop with the card.
#
#   yol.sh <program> <user window helper> <output folder>
set -uo pipefail
program="$1" yardimci="$2" cikti="$3"
mkdir -p "$cikti"

gecici=$(mktemp -d)
ilk=""
bitir() {
    [[ -n "$ilk" ]] && kill -9 "$ilk" 2>/dev/null
    [[ -n "${KULLANICI_PID:-}" ]] && kill "$KULLANICI_PID" 2>/dev/null
    rm -rf "$gecici"
}
trap bitir EXIT

hatalar=0
hata() {
    echo "FAILED: $*" >&2
    hatalar=$((hatalar + 1))
}
# Up to $1 tenths of a second, until the command succeeds.
bekle() {
    local n=$1 i
    shift
    for ((i = 0; i < n; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

export LOCALAPPDATA="$gecici/yerel"
dizin="$LOCALAPPDATA/Vantorel"
log="$dizin/uygulama.log"
mkdir -p "$dizin"
gizli="ghp_e2eQ7xK2mP9vL4nR8tW1yZ3bC6dF0hJ5sAuX" # a token of the code host, 36 characters after its prefix
terim="Karanlikkoru"
printf '{"sozluk": ["%s"], "tanitim_goruldu": true, "son_surum": "1.0.2"}' "$terim" >"$dizin/ayarlar.json"
export ORMIVAST_TAKLIT="$gecici/masaustu.json"
cat >"$ORMIVAST_TAKLIT" <<'JSON'
{"on_plan": 12, "animasyon": false,
 "pencereler": [{"hwnd": 12, "yol": "C:\\Users\\u\\AppData\\Local\\AnthropicClaude\\app-1.0\\claude.exe", "baslik": "Claude"}]}
JSON

# ---- first start ----
"$program" >"$gecici/ilk.out" 2>&1 &
ilk=$!
if ! bekle 100 grep -q "ormivast.main: started" "$log"; then
    hata "the first start did not log \"started\""
    cat "$gecici/ilk.out" "$log" >&2
    exit 1
fi

# ---- the user's window, in front and focused ----
coproc KULLANICI { exec "$yardimci"; }
read -r -t 10 kelime pencere <&"${KULLANICI[0]}" || true
if [[ "${kelime:-}" != hazir ]]; then
    hata "the user's window did not come up"
    exit 1
fi
[[ "$(xdotool getactivewindow)" == "$pencere" ]] || hata "the user's window is not the active one"

# ---- a secret copied ----
bas=$(date +%s%N)
echo "kopyala deploy with $gizli for $terim" >&"${KULLANICI[1]}"
read -r -t 5 cevap <&"${KULLANICI[0]}" || true
[[ "${cevap:-}" == kopyalandi ]] || hata "the helper did not copy"
if bekle 50 grep -q '"olay": *"uyari"' "$dizin/olaylar.jsonl"; then
    echo "uyari event after $((($(date +%s%N) - bas) / 1000000)) ms"
    grep '"olay": *"uyari"' "$dizin/olaylar.jsonl" | grep -q api_anahtari || hata "the event does not count the token"
else
    hata "no \"uyari\" event within 5 s"
fi

# The card: a shown window of the program, wider than a tray icon. (The geometry comes as shell variables: WIDTH,
# HEIGHT, X, Y, WINDOW, SCREEN.)
kart_var() {
    local w WIDTH HEIGHT X Y WINDOW SCREEN
    for w in $(xdotool search --onlyvisible --class vantorel 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        ((WIDTH >= 200)) && return 0
    done
    return 1
}
bekle 30 kart_var || hata "the alert card is not on screen"
sleep 0.5 # the card's slide
[[ "$(xdotool getactivewindow)" == "$pencere" ]] || hata "the card took the active window from the user's"
echo odak >&"${KULLANICI[1]}"
read -r -t 5 cevap <&"${KULLANICI[0]}" || true
[[ "${cevap:-}" == "odak 1" ]] || hata "the user's text field lost the focus ($cevap)"
import -window root "$cikti/e2e_kart.png" || hata "no screenshot"

# ---- a second start ----
timeout 15 "$program" >"$gecici/ikinci.out" 2>&1
durum=$?
[[ $durum == 0 ]] || hata "the second start ended with $durum"
kill -0 "$ilk" 2>/dev/null || hata "the first copy did not survive the second start"
[[ $(grep -c "cikis sebep=tek_ornek" "$log") == 1 ]] || hata "the second start's exit reason is not in the log once"

# ---- the tray's exit ----
# The tray icon is the program's shown window that is not the card; its menu's last entry is the exit.
simge=""
for w in $(xdotool search --onlyvisible --class vantorel 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    ((WIDTH < 200)) && simge=$w
done
oncesi=$(xdotool search --onlyvisible --class vantorel 2>/dev/null | sort)
menu=""
if [[ -n "$simge" ]]; then
    # The card stands at the bottom right, over the tray; it is moved aside so the click reaches the icon.
    eval "$(xdotool getwindowgeometry --shell "$simge")"
    ((ortax = X + WIDTH / 2, ortay = Y + HEIGHT / 2))
    for w in $(xdotool search --onlyvisible --class vantorel 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        ((WIDTH >= 200 && X <= ortax && ortax < X + WIDTH && Y <= ortay && ortay < Y + HEIGHT)) &&
            xdotool windowmove "$w" 0 0
    done
    sleep 0.3
    xdotool mousemove "$ortax" "$ortay" click 3
    for ((i = 0; i < 20; i++)); do
        sleep 0.1
        menu=$(comm -13 <(echo "$oncesi") <(xdotool search --onlyvisible --class vantorel 2>/dev/null | sort) | head -n 1)
        [[ -n "$menu" ]] && break
    done
fi
if [[ -n "$menu" ]]; then
    xdotool key Up Return # the popup has the keyboard; from no entry, Up wraps to the last: the exit
    bekle 100 sh -c "! kill -0 $ilk" || hata "the tray's exit did not end the program"
    wait "$ilk"
    durum=$?
    ilk=""
    [[ $durum == 0 ]] || hata "the tray's exit ended the program with $durum"
    grep -q "cikis sebep=tepsi_menusu" "$log" || hata "the tray's exit left no reason in the log"
    grep -q "exit without a recorded reason" "$log" && hata "the tray's exit was logged as one without a reason"
else
    hata "the tray icon was not found or its menu did not open"
fi

# ---- nothing secret on disk ----
while IFS= read -r -d '' f; do
    grep -qaF "$gizli" "$f" && hata "the secret value is in ${f#"$dizin"/}"
    [[ "$(basename "$f")" == ayarlar.json ]] && continue # the term's own home
    grep -qaiF "$terim" "$f" && hata "the custom term is in ${f#"$dizin"/}"
done < <(find "$dizin" -type f -print0)

echo "data folder: $(cd "$dizin" && find . -type f | sort | tr '\n' ' ')"
((hatalar == 0)) && echo "PASSED" || echo "FAILED: $hatalar check(s)"
exit $((hatalar > 0))
