#!/usr/bin/env bash
# End-to-end checks of the window as a desktop user drives it, meant to run under `xvfb-run -a`:
# the mouse wheel over the list and over its scroll bar moves the rows and the thumb together,
# keeping the selection; 40 pasted units by Ctrl+V and by a middle click leave 30 in the name
# field, as pasted (not capitalised).
#
# usage: desktop_e2e.sh FENNIMORE FENNIMORE_CLI
#
# Xvfb has no touchpad: its pixel scrolling is checked by the platform's unit tests.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
e2e_setup "${1:?fennimore}" "${2:?fennimore-cli}"
cli=$2
command -v xclip >/dev/null || { echo "xclip is not installed"; exit 1; }

today='2030-03-10 12:00:00'

# Thirty birthdays, one a day from tomorrow on: more rows than the window shows.
{
    printf 'Windows Registry Editor Version 5.00\n\n'
    for i in $(seq 1 30); do
        printf '[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\#%d]\n' "$i"
        printf '"Type"="Birthday"\n"FirstName"="Person %02d"\n' "$i"
        printf '"DOBDay"=dword:%08x\n"DOBMonth"=dword:00000004\n"DOBYear"=dword:00000000\n\n' "$i"
    done
} > "$work/thirty.reg"
"$cli" import "$work/thirty.reg" >/dev/null || fail "thirty entries imported"

scroll_position() { awk -F'\t' '$1 == "scroll" { print $2 }' "$FENNIMORE_STATE_REPORT"; }
scroll_thumb() { awk -F'\t' '$1 == "scroll" { print $3 }' "$FENNIMORE_STATE_REPORT"; }
position_is() { [ "$(scroll_position)" = "$1" ]; }
# The first black separator line down the list's column x = 100, in window pixels. The top
# line is passed over: it is the keyboard's focus frame, not a row's.
first_separator() {
    import -window "$window" "$work/list.png" 2>/dev/null || { echo none; return; }
    convert "$work/list.png" -crop 1x60+100+1 +repage -depth 8 txt:- 2>/dev/null |
        awk -F'[,:]' '/#000000/ { print $2 + 1; exit }'
}
# after_wheel NAME EXPECTED: the report's position, the thumb and the rows on the screen agree.
separator_is() { [ "$(first_separator)" = "$1" ]; }
after_wheel() {
    local separator=$(( (29 - $2 % 30 + 30) % 30 ))
    wait_until 40 position_is "$2" || true
    # The report comes with the next tick; the screen may show the new rows a moment later.
    wait_until 20 separator_is "$separator" || true
    check "$1: rows at $2" "$2" "$(scroll_position)"
    check "$1: thumb shows $2" "$2" "$(scroll_thumb)"
    check "$1: separator where the rows are" "$separator" "$(first_separator)"
}

echo "# the wheel scrolls the list; the thumb and the rows go together"
start "$today"
geometry
icons=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
check "the window carries the icon in every size" "Icon (16 x 16) Icon (32 x 32) Icon (64 x 64) " "$icons"
check "starts at the top" "0" "$(scroll_position)"
click_at 100 "$(row_y 1)"
wait_until 30 field_is selected '#2'
lines=3  # the desktop's lines per notch; each line is one row
xdotool mousemove --window "$window" 100 100 click 5
after_wheel "wheel down over the rows" $((30 * lines))
xdotool mousemove --window "$window" $((W - 6)) 100 click 5
after_wheel "wheel down over the bar" $((60 * lines))
xdotool mousemove --window "$window" 100 100 click 4
after_wheel "wheel up" $((30 * lines))
xdotool mousemove --window "$window" 100 100 click 4 click 4
after_wheel "wheel up past the top" 0
check "selection kept while scrolling" "#2" "$(report_field selected)"
shot desktop-01-wheel

echo "# 40 pasted units become 30, as pasted"
# paste_new_birthday SELECTION TEXT SHOT PASTE...: New Birthday, TEXT offered on SELECTION,
# the PASTE command run in the open editor, then OK.
paste_new_birthday() {
    local selection=$1 text=$2 name=$3; shift 3
    printf '%s' "$text" | xclip -quiet -selection "$selection" >/dev/null 2>&1 &
    local clip=$!
    sleep 0.3
    bar_button 0
    choose_item 1
    wait_titled "Birthday Item Screen"
    "$@"
    sleep 0.3
    shot "$name"
    xdotool key Return
    sleep 0.8
    kill "$clip" 2>/dev/null
}
paste_new_birthday clipboard abcdefghijabcdefghijabcdefghijabcdefghij desktop-02-pasted-ctrl-v \
    xdotool key ctrl+v
# The first-name field, 55 x 20 dialog units from the corner: about 95 x 33 pixels.
middle_click_first_name() { xdotool mousemove --window "$found" 110 38 click 2; }
paste_new_birthday primary klmnopqrstklmnopqrstklmnopqrstklmnopqrst desktop-03-pasted-middle-click \
    middle_click_first_name
stop

names=$("$cli" list | cut -f3 | grep -E '^[a-z]' | sort | tr '\n' ' ')
check "Ctrl+V and a middle click each kept 30 units, not capitalised" \
    "abcdefghijabcdefghijabcdefghij klmnopqrstklmnopqrstklmnopqrst " "$names"

e2e_finish
