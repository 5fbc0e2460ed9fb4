#!/usr/bin/env bash
# One window for the store, end to end under `xvfb-run -a`: the command line of a first launch
# is the program's and Qt reads none of it; launches started at the same instant give one
# window; idle peers on the socket, a stopped copy or a runtime folder that cannot be used never
# give a second window, nor does a runtime folder reached by a link or one that falls back to
# the temporary folder (the window is tied to the store); the copy brought forward brings its
# message box along; a normal end removes the socket.
#
# usage: running_copy_e2e.sh FENNIMORE FENNIMORE_CLI IDLE_PEERS CLOSE_WINDOW FIXTURE.reg ROUNDS
#
# ROUNDS is how many times ten launches race; each round prints "race N: W window(s)".
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
e2e_setup "${1:?fennimore}" "${2:?fennimore-cli}"
idle_peers=${3:?idle_peers}
close_window=${4:?close_window}
fixture=${5:?fixture store}
rounds=${6:-3}

today='2030-03-10 12:00:00'
"$cli" import "$fixture" >/dev/null || fail "fixture imported"

# How many windows titled "Reminders" are on the screen.
windows_shown() { xdotool search --onlyvisible --name '^Reminders$' 2>/dev/null | wc -l; }
socket_file() { find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'fennimore-*' | head -n 1; }
# The program as a later launch: its exit code, after at most 30 s.
launch() { LD_PRELOAD=$libfaketime FAKETIME="@$today" timeout "$(scaled 30)" "$program" "$@"; }

echo "# a first launch ignores its command line"
# A window renamed by Qt is still driven below, so that one fault does not hide the others.
start "$today" -qwindowtitle Other -reverse || { find_titled Other && window=$found; }
check "-qwindowtitle does not rename the window" "0" \
    "$(xdotool search --onlyvisible --name '^Other$' 2>/dev/null | wc -l)"
# Mirrored, the bar's buttons would stand at the right end and the click would open nothing.
bar_button 1
choose_item 2  # Sort > By Name
wait_until 30 field_is sort ByName
check "-reverse leaves the bar as it is" "ByName" "$(report_field sort)"

echo "# a later launch judges the command line as given"
stop
start "$today"
bar_button 1
choose_item 2
wait_until 30 field_is sort ByName
launch -reverse
check "later launch with -reverse exits 0" "0" "$?"
wait_until 30 field_is sort ByPriority
check "-reverse resets the running copy" "ByPriority" "$(report_field sort)"

echo "# the message box comes forward with the window it belongs to"
click_at 120 "$(row_y 2)"
wait_until 30 field_is selected '#2'
bar_button 2
choose_item 2  # Tools > Delete reminder
wait_until 100 find_box || fail "the Delete question appears"
launch
# Stacking order, lowest first: the box must lie above its window.
order=$(xwininfo -root -children | awk '/^ +0x/ { print $1 }')
position_of() { echo "$order" | grep -n -x "$(printf '0x%x' "$1")" | cut -d: -f1; }
main_at=$(position_of "$window")
box_at=$(position_of "$box")
if [ -n "$main_at" ] && [ -n "$box_at" ] && [ "$box_at" -lt "$main_at" ]; then
    ok "the Delete question stays above the window brought forward"
else
    fail "the Delete question stays above the window brought forward (window $main_at, box $box_at)"
fi
answer_box Escape
wait_until 50 field_is selected '-'

echo "# idle peers on the socket"
for peers in 8 64; do
    socket_before=$(socket_file)
    coproc holder { "$idle_peers" "$peers"; }
    read -r -t 20 _ held <&"${holder[0]}"
    check "$peers idle peers connected" "$peers" "$held"
    bar_button 1
    choose_item 2
    wait_until 30 field_is sort ByName
    launch reset
    check "$peers idle peers: the launch hands over and exits 0" "0" "$?"
    wait_until 30 field_is sort ByPriority
    check "$peers idle peers: the running copy was reset" "ByPriority" "$(report_field sort)"
    check "$peers idle peers: one window" "1" "$(windows_shown)"
    check "$peers idle peers: the live copy keeps its socket" "$socket_before" "$(socket_file)"
    exec {holder[1]}>&-
    wait "$holder_PID" 2>/dev/null
done
launch
check "after the idle peers a launch still hands over" "0" "$?"

echo "# a stopped copy"
kill -STOP "$pid"
boxes=$(boxes_seen)
started=$(date +%s)
launch &
later=$!
# The launch gives the stopped copy its whole wait (8 s) before it says so.
wait_until 300 more_boxes_than "$boxes" || fail "a message box appears"
box_text Fennimore "$boxes" >/dev/null
check "the user is told the running copy does not answer" \
    "Fennimore is already running but does not answer. Wait a moment and start it again, or end the other copy first." \
    "$(awk -F'\t' 'END { print $3 }' "$FENNIMORE_MESSAGE_LOG")"
check "the message is an exclamation" "48" "$(box_flags Fennimore)"
check "no second window beside the stopped copy" "1" "$(windows_shown)"
answer_box Return
wait "$later"
check "the launch ends with 1" "1" "$?"
waited=$(( $(date +%s) - started ))
[ "$waited" -ge 7 ] && ok "it waited for the stopped copy ($waited s)" || fail "it waited for the stopped copy ($waited s)"
kill -CONT "$pid"
launch
check "the copy answers again once it runs" "0" "$?"

echo "# a normal end removes the socket"
[ -n "$(socket_file)" ] && ok "the running copy has a socket" || fail "the running copy has a socket"
"$close_window" "$window"
wait "$pid"
check "the closed window ends the program with 0" "0" "$?"
pid=""
check "no socket is left behind" "" "$(socket_file)"

echo "# launches started at the same instant"
one_window_rounds=0
for round in $(seq 1 "$rounds"); do
    rm -f "$work/go"
    pids=()
    for _ in $(seq 1 10); do
        ( while [ ! -e "$work/go" ]; do sleep 0.005; done
          exec env LD_PRELOAD="$libfaketime" FAKETIME="@$today" "$program" ) &
        pids+=($!)
    done
    sleep 0.5
    touch "$work/go"
    # Every launch but the owner hands over and ends; give each time to start under load.
    wait_until 600 find_window
    sleep 3
    running=()
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && running+=("$p"); done
    for _ in $(seq 1 300); do
        [ "${#running[@]}" -le 1 ] && break
        sleep 0.1
        still=()
        for p in "${running[@]}"; do kill -0 "$p" 2>/dev/null && still+=("$p"); done
        running=("${still[@]}")
    done
    shown=$(windows_shown)
    echo "race $round: $shown window(s), ${#running[@]} process(es) left"
    [ "$shown" = 1 ] && [ "${#running[@]}" = 1 ] && one_window_rounds=$((one_window_rounds + 1))
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
done
check "ten launches at once give one window, every round" "$rounds" "$one_window_rounds"

echo "# a runtime folder that cannot be used"
open_folder=$work/open-run
mkdir -m 755 "$open_folder"
mkdir -p "$work/tmp"
touch "$work/tmp/fennimore-$(id -u)"  # a file where the fallback folder would go
boxes=$(boxes_seen)
XDG_RUNTIME_DIR=$open_folder TMPDIR=$work/tmp launch &
later=$!
text=$(box_text Fennimore "$boxes")
case "$text" in
    "Fennimore cannot make sure that only one copy of it runs"*"$open_folder can be entered by other users"*)
        ok "the user is told why" ;;
    *) fail "the user is told why: '$text'" ;;
esac
check "no window without a private folder" "0" "$(windows_shown)"
answer_box Return
wait "$later"
check "the launch ends with 1" "1" "$?"

echo "# one window for the store, whatever runtime folder a launch can use"
start "$today"
ln -s "$XDG_RUNTIME_DIR" "$work/run-link"
mkdir -m 700 "$work/tmp-private"
for runtime in "$work/run-link" "$open_folder"; do
    XDG_RUNTIME_DIR=$runtime TMPDIR=$work/tmp-private launch
    check "a launch from $(basename "$runtime") hands over and exits 0" "0" "$?"
    check "a launch from $(basename "$runtime"): one window" "1" "$(windows_shown)"
done

e2e_finish
