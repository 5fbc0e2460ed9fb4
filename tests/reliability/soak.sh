#!/usr/bin/env bash
# The soak: the real window and the companion change one store at the same time.
#
#   tests/with-private-display tests/reliability/soak.sh BUILD_DIR SECONDS [SEED]
#
# For SECONDS the window is driven like a user with xdotool (new birthdays and occasions from
# both editors, renames, edits left unchanged, deletes) while fennimore-cli, in a loop beside
# it, imports new entries (often at keys that hold other entries), changes the dates of its
# entries by key and deletes them. The window renames the companion's entries too, so an edit
# often meets a date the companion changed while the editor was open, or an entry it deleted
# (the window's question is answered No).
#
# Every change either side reports as done is logged. At the end:
#   - the window never died, and after every save it still held its locks on the store's
#     shared memory (/proc/locks);
#   - every change reported as done is in the store: each live entry under its latest name
#     and, for the companion's, its latest date; nothing lost;
#   - no name is stored twice, and nothing deleted came back;
#   - the window's rows equal `fennimore-cli list` (keys and names).
# The last line gives the figures.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../e2e_lib.sh
. "$here/e2e_lib.sh"
build=${1:?build folder}
seconds=${2:?seconds}
seed=${3:-1}
e2e_setup "$build/shell/fennimore" "$build/cli/fennimore-cli"
export LANG=en_GB.UTF-8 LC_ALL=
RANDOM=$seed
winLog=$work/window.log
cliLog=$work/companion.log
: > "$winLog"
: > "$cliLog"
lockMisses=0
appKey='HKEY_CURRENT_USER\Software\Quillfeather\Marrowby'

# The companion's side, in the background until the deadline. Its entries are birthdays named
# "C<n> Cli" on a day of June; each is found again by its first name, which nobody changes.
companion() {
    local deadline=$1 n=0 live=() file=$work/companion.reg out key pick day
    RANDOM=$((seed + 7))
    while [ "$(date +%s)" -lt "$deadline" ]; do
        case $((RANDOM % 3)) in
        0)
            if [ "${#live[@]}" -ge 4 ]; then continue; fi
            n=$((n + 1))
            day=$((RANDOM % 28 + 1))
            printf 'Windows Registry Editor Version 5.00\n\n[%s\\#%d]\n"Type"="Birthday"\n"FirstName"="C%d"\n"LastName"="Cli"\n"DOBDay"=dword:%08x\n"DOBMonth"=dword:00000006\n' \
                "$appKey" $((RANDOM % 12 + 1)) "$n" "$day" > "$file"
            if out=$("$cli" import "$file" 2>&1); then
                live+=("C$n")
                echo "added C$n $day $out" >> "$cliLog"
            else
                echo "refused add C$n: $out" >> "$cliLog"
            fi
            ;;
        1 | 2)
            [ "${#live[@]}" -gt 0 ] || continue
            pick=$((RANDOM % ${#live[@]}))
            key=$("$cli" list | awk -F'\t' -v f="${live[$pick]}" '{ split($3, w, " ") } w[1] == f { print $1 }')
            [ -n "$key" ] || { echo "missing ${live[$pick]}" >> "$cliLog"; continue; }
            if [ "${#live[@]}" -ge 3 ] && [ $((RANDOM % 2)) -eq 0 ]; then
                printf 'Windows Registry Editor Version 5.00\n\n[-%s\\%s]\n' "$appKey" "$key" > "$file"
                if out=$("$cli" import "$file" 2>&1); then
                    echo "deleted ${live[$pick]}" >> "$cliLog"
                    unset "live[$pick]"
                    live=("${live[@]}")
                else
                    echo "refused delete ${live[$pick]}: $out" >> "$cliLog"
                fi
                continue
            fi
            # Only the date, by key: the name is the window's to change.
            day=$((RANDOM % 28 + 1))
            printf 'Windows Registry Editor Version 5.00\n\n[%s\\%s]\n"DOBDay"=dword:%08x\n' \
                "$appKey" "$key" "$day" > "$file"
            if out=$("$cli" import "$file" 2>&1); then
                echo "dated ${live[$pick]} $day" >> "$cliLog"
            else
                echo "refused date ${live[$pick]}: $out" >> "$cliLog"
            fi
            ;;
        esac
        sleep 0.$((RANDOM % 5 + 1))
    done
}

# The window holds a read lock on -shm as long as its watch's connection is open.
shm_locked() {
    local inode
    inode=$(stat -c %i "$FENNIMORE_SETTINGS-shm" 2>/dev/null) || return 0
    awk -v p="$pid" -v i=":$inode" '$2 == "POSIX" && $5 == p && substr($6, length($6) - length(i) + 1) == i { found = 1 } END { exit !found }' /proc/locks
}
after_save() {
    sleep 0.3
    shm_locked || { lockMisses=$((lockMisses + 1)); echo "no lock on -shm after $1" >> "$winLog"; }
}

row_of() {  # row_of KEY: the row's index in the list
    awk -F'\t' -v k="$1" '$1 == "row" { i++; if ($2 == k) print i - 1 }' "$FENNIMORE_STATE_REPORT"
}
key_named() {  # key_named FIRST-WORD: the key of the row whose name starts with it
    awk -F'\t' -v f="$1" '$1 == "row" { split($3, w, " "); if (w[1] == f) print $2 }' "$FENNIMORE_STATE_REPORT" | head -n 1
}
named_shown() { [ -n "$(key_named "$1")" ]; }
select_key() {
    local row
    row=$(row_of "$1")
    [ -n "$row" ] || return 1
    click_at 120 "$(row_y "$row")"
    wait_until 20 field_is selected "$1"
}
editor() { wait_titled "Birthday Item Screen"; }

# Handles the boxes an editor's OK or a delete brought; "gone" when the window asked whether
# to keep an entry another program deleted (answered No), "told" for any other box.
outcome=""
settle_boxes() {
    local seen=$1 text caption
    outcome=done
    sleep 0.6
    while more_boxes_than "$seen"; do
        seen=$((seen + 1))
        caption=$(awk -F'\t' -v n="$seen" 'NR == n { print $1 }' "$FENNIMORE_MESSAGE_LOG")
        text=$(awk -F'\t' -v n="$seen" 'NR == n { print $3 }' "$FENNIMORE_MESSAGE_LOG")
        echo "box: $text" >> "$winLog"
        case $text in
        "Another program deleted"*) outcome=gone ;;
        # Saved, with the user's value kept where both changed one detail.
        "Another program also changed"*) ;;
        *) outcome=told ;;
        esac
        # Escape answers a Yes/No box No and closes any other.
        wait_titled "$caption" && xdotool key Escape
        sleep 0.4
    done
}

win=0
renames=0
new_entry() {  # new_entry birthday|occasion
    local seen name key
    win=$((win + 1))
    seen=$(boxes_seen)
    bar_button 0
    if [ "$1" = birthday ]; then
        choose_item 1
        editor || return
        name="W$win Win"
        xdotool type --delay 30 "W$win"
        xdotool key Tab
        xdotool type --delay 30 "win"
    else
        choose_item 2
        editor || return
        name="O$win"
        xdotool type --delay 30 "O$win"
    fi
    xdotool key Return
    settle_boxes "$seen"
    after_save "new $1"
    [ "$outcome" = done ] || { echo "not saved $name ($outcome)" >> "$winLog"; return; }
    wait_until 30 named_shown "${name%% *}"
    key=$(key_named "${name%% *}")
    echo "added ${name%% *} $key" >> "$winLog"
}

edit_entry() {  # edit_entry KEY FIRST-WORD: a birthday gets a new last name, an occasion none
    local seen
    select_key "$1" || return
    seen=$(boxes_seen)
    bar_button 2
    choose_item 1
    editor || return
    if [ "${2:0:1}" != O ]; then
        renames=$((renames + 1))
        xdotool key Tab ctrl+a
        xdotool type --delay 30 "r$renames"
    fi
    xdotool key Return
    settle_boxes "$seen"
    after_save edit
    case $outcome in
    done) if [ "${2:0:1}" != O ]; then echo "renamed $2 R$renames" >> "$winLog"; else echo "kept $2" >> "$winLog"; fi ;;
    gone) echo "gone $2" >> "$winLog" ;;
    *) echo "not saved edit $2" >> "$winLog" ;;
    esac
}

delete_entry() {  # delete_entry KEY FIRST-WORD
    local seen
    select_key "$1" || return
    seen=$(boxes_seen)
    bar_button 2
    choose_item 2
    answer_box alt+y
    settle_boxes $((seen + 1))
    after_save delete
    [ "$outcome" = done ] && echo "deleted $2" >> "$winLog"
}

start "$(date '+%Y-%m-%d %H:%M:%S')"
deadline=$(($(date +%s) + seconds))
companion "$deadline" &
companionPid=$!
died=0
while [ "$(date +%s)" -lt "$deadline" ]; do
    kill -0 "$pid" 2>/dev/null || { died=1; break; }
    # The rows as the window shows them; its own entries are W and O, the companion's C.
    mapfile -t own < <(awk -F'\t' '$1 == "row" { split($3, w, " "); if (w[1] ~ /^[WO]/) print $2 " " w[1] }' "$FENNIMORE_STATE_REPORT")
    mapfile -t any < <(awk -F'\t' '$1 == "row" { split($3, w, " "); print $2 " " w[1] }' "$FENNIMORE_STATE_REPORT")
    choice=$((RANDOM % 10))
    if [ "$choice" -lt 3 ] && [ "${#own[@]}" -lt 4 ]; then
        if [ $((RANDOM % 2)) -eq 0 ]; then new_entry birthday; else new_entry occasion; fi
    elif [ "$choice" -lt 8 ] && [ "${#any[@]}" -gt 0 ]; then
        # shellcheck disable=SC2086
        edit_entry ${any[$((RANDOM % ${#any[@]}))]}
    elif [ "${#own[@]}" -gt 0 ]; then
        # shellcheck disable=SC2086
        delete_entry ${own[$((RANDOM % ${#own[@]}))]}
    fi
done
wait "$companionPid"
kill -0 "$pid" 2>/dev/null || died=1

# What both sides reported as done, replayed: first word -> expected name and date.
expected=$work/expected.txt
awk '
    FILENAME ~ /companion/ && $1 == "added" { live[$2] = 1; last[$2] = "Cli"; day[$2] = $3 }
    FILENAME ~ /companion/ && $1 == "dated" { day[$2] = $3 }
    FILENAME ~ /companion/ && $1 == "deleted" { delete live[$2]; gone[$2] = 1 }
    FILENAME ~ /window/ && $1 == "added" { live[$2] = 1; last[$2] = ($2 ~ /^W/ ? "Win" : "_") }
    FILENAME ~ /window/ && $1 == "renamed" { renamed[$2] = $3 }
    FILENAME ~ /window/ && $1 == "deleted" { delete live[$2]; gone[$2] = 1 }
    END {
        for (f in live) print "live", f, (f in renamed ? renamed[f] : last[f]), (f in day ? day[f] : "-")
        for (f in gone) print "gone", f
    }' "$cliLog" "$winLog" > "$expected"
# Edits of an entry and the companion's deletes race: a rename reported as done before the
# delete is gone with the entry, which the replay above already says.
"$cli" list > "$work/list.txt"
lost=0; wrong=0; doubled=0; back=0
while read -r kind first name day; do
    line=$(awk -F'\t' -v f="$first" '{ split($3, w, " ") } w[1] == f' "$work/list.txt")
    count=$(printf '%s' "$line" | grep -c . || true)
    if [ "$kind" = gone ]; then
        [ "$count" -eq 0 ] || { back=$((back + 1)); echo "came back: $first"; }
        continue
    fi
    [ "$count" -le 1 ] || { doubled=$((doubled + 1)); echo "doubled: $first"; }
    [ "$count" -ge 1 ] || { lost=$((lost + 1)); echo "lost: $first"; continue; }
    shown=$(printf '%s' "$line" | head -n 1 | cut -f3)
    want=$first
    [ "$name" = _ ] || want="$first $name"
    [ "$shown" = "$want" ] || { wrong=$((wrong + 1)); echo "name of $first: '$shown', expected '$want'"; }
    if [ "$day" != - ]; then
        shownDay=$(printf '%s' "$line" | head -n 1 | cut -f4 | cut -d/ -f1)
        [ "$((10#$shownDay))" -eq "$day" ] || { wrong=$((wrong + 1)); echo "date of $first: $shownDay, expected $day"; }
    fi
done < "$expected"
# Anything stored that nobody reported: a change shown as failed that landed after all.
stray=$(awk -F'\t' '{ split($3, w, " "); print w[1] }' "$work/list.txt" | while read -r f; do grep -q "^live $f " "$expected" || echo "$f"; done | wc -l)
# The window follows the store within a few ticks.
listed() { awk -F'\t' '{ print $1 "\t" $3 }' "$work/list.txt" | sort; }
shown() { awk -F'\t' '$1 == "row" { print $2 "\t" $3 }' "$FENNIMORE_STATE_REPORT" | sort; }
wait_until 100 bash -c '[ "$(awk -F"\t" "{ print \$1 \"\t\" \$3 }" "$0" | sort)" = "$(awk -F"\t" "\$1 == \"row\" { print \$2 \"\t\" \$3 }" "$1" | sort)" ]' "$work/list.txt" "$FENNIMORE_STATE_REPORT"
[ "$(listed)" = "$(shown)" ] && rowsEqual=yes || rowsEqual=no

check "the window never died" 0 "$died"
check "the window kept its lock on the shared memory after every save" 0 "$lockMisses"
check "nothing reported as done is missing or wrong" "0 0" "$lost $wrong"
check "nothing doubled" 0 "$doubled"
check "nothing deleted came back" 0 "$back"
check "nothing stored that was reported as not done" 0 "$stray"
check "the window's rows equal fennimore-cli list" yes "$rowsEqual"
count() { grep -c "^$1" "$2" || true; }
echo "# window: $(count 'added W' "$winLog") birthdays and $(count 'added O' "$winLog") occasions added," \
    "$(count renamed "$winLog") renames, $(count kept "$winLog") edits left unchanged," \
    "$(count deleted "$winLog") deletes, $(count gone "$winLog") edits of entries deleted meanwhile (asked, No)," \
    "$(count 'not saved' "$winLog") not saved (told); companion: $(count added "$cliLog") imports adding" \
    "($(grep -c ' [1-9][0-9]* renumbered' "$cliLog" || true) renumbered), $(count dated "$cliLog") date changes," \
    "$(count deleted "$cliLog") deletes, $(count refused "$cliLog") refused; $seconds s, seed $seed," \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "${FEN_SOAK_KEEP:-}" ]; then
    mkdir -p "$FEN_SOAK_KEEP"
    cp "$winLog" "$cliLog" "$expected" "$work/list.txt" "$FEN_SOAK_KEEP/"
    [ -e "$FENNIMORE_MESSAGE_LOG" ] && cp "$FENNIMORE_MESSAGE_LOG" "$FEN_SOAK_KEEP/boxes.txt"
fi
e2e_finish
