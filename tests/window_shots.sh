#!/usr/bin/env bash
# Screenshots of the window in the language and at the scale it is started with: the list, the
# tap-and-hold menu, the bar's four popups, both editors and a message box, each into
# OUTDIR/NAME.png, to be looked at for text cut off or overlapping. Meant to run under
# with-private-display; LANG and QT_SCALE_FACTOR come from the caller.
#
# usage: window_shots.sh FENNIMORE FENNIMORE_CLI FIXTURE.reg OUTDIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
e2e_setup "${1:?fennimore}" "${2:?fennimore-cli}"
fixture=${3:?fixture store}
out=${4:?output folder}
mkdir -p "$out"
scale=${QT_SCALE_FACTOR:-1}
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'; }

window_shot() { import -window "$window" "$out/$1.png" 2>/dev/null || fail "shot $1"; }
# A popup or box lies over the window and past it: the part of the screen around the window.
screen_shot() {
    geometry
    import -window root -crop "$((W + $(px 160)))x$((H + $(px 40)))+$X+$Y" +repage "$out/$1.png" \
        2>/dev/null || fail "shot $1"
}
# The bar's buttons are as wide as their captions in the language shown: their centres are
# read off the screen, along the lowest line of the bar that crosses every button.
bar_centres=()
find_bar_buttons() {
    geometry
    import -window "$window" "$work/bar.png" 2>/dev/null
    local background y line
    for y in $(seq $((H - 1)) -1 $((H - $(px 12)))); do
        background=$(convert "$work/bar.png" -crop 1x1+$((W - 2))+"$y" -depth 8 txt:- | awk 'NR == 2 { print $3 }')
        line=$(convert "$work/bar.png" -crop "${W}x1+0+$y" -depth 8 txt:- | awk -v bg="$background" '
            NR > 1 { split($1, at, ","); x = at[1] + 0
                     if ($3 != bg && start < 0) start = x
                     if ($3 == bg && start >= 0) { if (x - start > 10) printf "%d ", (start + x) / 2; start = -1 } }
            BEGIN { start = -1 }')
        read -r -a bar_centres <<< "$line"
        [ "${#bar_centres[@]}" -eq 4 ] && { bar_y=$y; return 0; }
    done
    fail "bar buttons found"
    return 1
}
open_bar_popup() {  # open_bar_popup INDEX
    click_at "${bar_centres[$1]}" $((bar_y - $(px 6)))
    sleep 0.8
}

today='2030-03-10 12:00:00'
"$cli" import "$fixture" >/dev/null || fail "fixture imported"
start "$today"
window_shot list

hold_at "$(px 120)" "$(px 15)"
screen_shot menu-tap-and-hold
choose_item 3
sleep 1.5
screen_shot birthday-editor
xdotool key Escape
sleep 0.8

# A fresh start: the first tap-and-hold after an editor closes only brings the window forward.
stop
start "$today"
hold_at "$(px 120)" "$(px 45)"
choose_item 3
sleep 1.5
screen_shot occasion-editor
stop
start "$today"

find_bar_buttons
for index in 0 1 2 3; do
    open_bar_popup "$index"
    screen_shot "menu-bar-$((index + 1))"
    xdotool key Escape
    sleep 0.5
done

# Delete asks before it removes: its box, answered No.
hold_at "$(px 120)" "$(px 15)"
choose_item 4
sleep 1.2
screen_shot message-box
xdotool key Escape
sleep 0.5
stop
e2e_finish
