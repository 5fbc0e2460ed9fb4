#!/usr/bin/env bash
# The long run: the real window through DAYS midnights, its clock sped up with faketime.
#
#   xvfb-run -a tests/reliability/long_run.sh BUILD_DIR DAYS [SPEED] [START] [LAG_MS]
#
# The window's clock starts at START 00:00 (default 2027-12-22) and runs SPEED times as fast as
# the wall clock (default 21600: a day in 4 s, so about four of the window's 1 s ticks fall on
# each date). Qt's timers keep the real monotonic clock, so the ticks still come once a real
# second. libfaketime also shortens every wait of the event loop by SPEED, so the window keeps
# one core busy during the run; that is the fast clock's doing, not the program's.
#
# The state report is read ten times a second. At each change of its day or recompute count:
#   - A report of the same day shows no new recompute, and a new day exactly one more, also
#     when a slow tick jumped over a date (one recompute for the jump is right). Only when the
#     reader itself paused for most of a tick can it have missed a report; then it accepts
#     between one recompute and one per date passed, and counts the case.
#   - The day never goes back, and the window shows a new date at most LAG_MS (default 3000)
#     after the clock's midnight, the last one included; the run ends when it shows
#     START + DAYS. The test command's short form allows more: it runs with sanitizers beside
#     the other tests, where the window can stall for seconds at a time.
#   - Half-way the window is stopped (SIGSTOP, as a suspended machine stops it) for two and a
#     half days of its clock; at its next tick it must catch up with one recompute.
#   - The rows are in priority order (days to go never fall) and, key, name and days, what
#     fennimore-cli lists under a clock fixed at noon of that day.
#   - VmRSS at day 30 (half-way in shorter runs) and at the end differ by less than 1 MiB.
#     Without AddressSanitizer only: its quarantine holds on to freed memory by design.
# The last line gives the figures.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../e2e_lib.sh
. "$here/e2e_lib.sh"
build=${1:?build folder}
days=${2:?days}
speed=${3:-21600}
startDay=${4:-2027-12-22}
lagMs=${5:-3000}
e2e_setup "$build/shell/fennimore" "$build/cli/fennimore-cli"
mkdir -p "$work/rows"

# A real tick comes once a second; the reader's poll of 0.1 s and a loaded machine add to it.
lagLimitUs=$((lagMs * 1000))
# Longer than this between two reads, a whole tick may have come and gone unseen.
blindGapUs=900000
# From day 30 on the heap reuses what a recompute or a tick frees and Qt's caches are full. In
# the long form (349 dates, about 1,400 ticks) a leak of 100 bytes per entry and date, or of
# 800 bytes per tick, passes 1 MiB; the short form only notices gross leaks.
rssGrowthLimitKb=1024

# Entries of both kinds around the dates where a year turns or February ends, and three on one
# date whose order rests on their names alone (one of them in lower case). "-" is a name part
# left empty.
entries() {
    cat <<'EOF'
Birthday	Ada	Brooks	1	1	1990
Birthday	Ben	Carter	31	12	1985
Birthday	Cleo	Dunn	29	2	1996
Birthday	Dev	Ellis	29	2	0
Birthday	Eva	Fox	28	2	1970
Birthday	Finn	Gray	1	3	0
Birthday	Gus	Hale	30	12	2001
Birthday	Hana	Ito	2	1	0
Birthday	ivy	James	15	6	1999
Birthday	Ivo	Kent	15	6	0
Birthday	Jon	Lake	15	6	1960
Birthday	Kai	Moss	10	3	1980
Birthday	Lia	Nash	20	4	0
Birthday	Max	Owen	5	5	1975
Birthday	Nia	Park	31	5	2010
Birthday	Oli	Quinn	30	6	0
Birthday	Pia	Rowe	4	7	1950
Birthday	Quin	Shaw	31	7	1988
Birthday	Rae	Todd	15	8	0
Birthday	Sam	Uhl	1	9	2000
Birthday	Tia	Vale	30	9	1965
Birthday	Uma	West	31	10	0
Birthday	Vic	Young	11	11	1999
Birthday	Wes	Zane	24	12	1940
Birthday	Xena	Abel	25	12	0
Birthday	Yoko	-	12	2	1990
Birthday	-	Zimmer	3	4	0
Occasion	New Year party	-	1	1	2000
Occasion	Leap day walk	-	29	2	2008
Occasion	Wedding anniversary	-	12	3	2010
Occasion	Office move	-	28	2	2015
Occasion	Harvest dinner	-	15	6	2012
Occasion	Hogmanay	-	31	12	1999
Occasion	Boxing day brunch	-	26	12	2005
Occasion	Club founding	-	30	11	2020
Occasion	First regatta	-	10	10	2030
Occasion	Summer fair	-	21	6	2001
EOF
}

registry_text() {
    echo 'Windows Registry Editor Version 5.00'
    echo
    echo '[HKEY_CURRENT_USER\Software\Quillfeather\Marrowby]'
    local n=0 type name second day month year
    while IFS=$'\t' read -r type name second day month year; do
        n=$((n + 1))
        printf '\n[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\#%d]\n"Type"="%s"\n' \
            "$n" "$type"
        if [ "$type" = Birthday ]; then
            [ "$name" = - ] && name=""
            [ "$second" = - ] && second=""
            printf '"FirstName"="%s"\n"LastName"="%s"\n' "$name" "$second"
        else
            printf '"Description"="%s"\n' "$name"
        fi
        printf '"DOBDay"=dword:%08x\n"DOBMonth"=dword:%08x\n"DOBYear"=dword:%08x\n' \
            "$day" "$month" "$year"
        if [ "$type" = Birthday ]; then
            printf '"Schedule"=dword:%08x\n' $((n % 4))
        else
            printf '"Schedule"=dword:00000004\n"SchedulePeriod"=dword:00000007\n"TaskText"="Plan"\n'
        fi
    done < <(entries)
}

registry_text > "$work/entries.reg"
"$cli" import "$work/entries.reg" >/dev/null || fail "entries imported"
entryCount=$(entries | wc -l)
check "every entry stored" "$entryCount" "$("$cli" list | wc -l)"

epoch_of() { date -d "$1 00:00:00" +%s; }
day_after() { date -d "$1 + 1 day" +%F; }
# Days from one date to a later one; a day with a clock change is an hour short or long.
days_between() { echo $(( ($(epoch_of "$2") - $(epoch_of "$1") + 43200) / 86400 )); }

lastDay=$(date -d "$startDay + $days days" +%F)
startEpoch=$(epoch_of "$startDay")
# When the window's clock reaches midnight before DAY, in microseconds since the start.
midnight_us() { echo $(( ($(epoch_of "$1") - startEpoch) * 1000000 / speed )); }

# The report's day, recompute count and rows; false while there is no whole report. Sets
# orderOk to 0 when days to go fall from one row to the next.
read_report() {
    reportDay="" reportCount="" reportRows="" orderOk=1
    local key name value extra ended="" previous=-1
    [ -e "$FENNIMORE_STATE_REPORT" ] || return 1
    while IFS=$'\t' read -r key name value extra; do
        case $key in
            day) reportDay=$name ;;
            recomputed) reportCount=$name ;;
            row)
                reportRows+="$name"$'\t'"$value"$'\t'"$extra"$'\n'
                [ "$extra" -ge "$previous" ] || orderOk=0
                previous=$extra
                ;;
            end) ended=1 ;;
        esac
    done < "$FENNIMORE_STATE_REPORT"
    [ -n "$ended" ] && [ -n "$reportDay" ]
}

rss_kb() {
    local key value rest
    while read -r key value rest; do
        [ "$key" = VmRSS: ] && { echo "$value"; return; }
    done < "/proc/$pid/status"
}

now_us() { local t=${EPOCHREALTIME//[.,]/}; echo $((t - launchUs)); }

echo "# $days midnights from $startDay, the clock $speed times as fast"
launchUs=${EPOCHREALTIME//[.,]/}
LD_PRELOAD=$libfaketime FAKETIME="@$startDay 00:00:00 x$speed" "$program" &
pid=$!

shownDay="" shownCount="" firstDay="" firstCount=0 nextMidnightUs=0 previousPollUs=0
dateChanges=0 jumps=0 blindChanges=0 maxLagUs=0 referenceKb="" referenceDay="" rssKb=0
referenceAt=$(( days / 2 < 30 ? days / 2 : 30 ))
pauseAt=$((days / 2)) pauseDay="" pauseMs=$((5 * 86400000 / (2 * speed))) pausedOver=0 pauseJump=0
deadlineUs=$(( $(midnight_us "$lastDay") + lagLimitUs + 30000000 ))
# One report: the checks of a new day or recompute count; rows kept for the comparison below.
take_report() {
    rssKb=$(rss_kb)
    [ "$orderOk" = 1 ] || fail "rows by days to go on $reportDay"
    if [ -z "$shownDay" ]; then
        firstDay=$reportDay firstCount=$reportCount
        pauseDay=$(date -d "$firstDay + $pauseAt days" +%F)
    elif [ "$reportDay" = "$shownDay" ]; then
        fail "recomputed twice for $reportDay ($shownCount, then $reportCount)"
    elif [[ "$reportDay" < "$shownDay" ]]; then
        fail "the day goes back from $shownDay to $reportDay"
    else
        local passed added lagUs
        passed=$(days_between "$shownDay" "$reportDay")
        added=$((reportCount - shownCount))
        lagUs=$((pollUs - $(midnight_us "$reportDay")))
        dateChanges=$((dateChanges + 1))
        if [ "$pausedOver" = 1 ]; then
            pausedOver=0 pauseJump=$passed
            [ "$passed" -ge 2 ] ||
                fail "the stop lasted over two dates (from $shownDay to $reportDay)"
        else
            [ "$lagUs" -le "$maxLagUs" ] || maxLagUs=$lagUs
            [ "$passed" -gt 1 ] && jumps=$((jumps + 1))
        fi
        if [ "$gapUs" -lt "$blindGapUs" ]; then
            [ "$added" -eq 1 ] ||
                fail "one recompute from $shownDay to $reportDay ($passed days), not $added"
        else
            blindChanges=$((blindChanges + 1))
            { [ "$added" -ge 1 ] && [ "$added" -le "$passed" ]; } ||
                fail "$added recomputes from $shownDay to $reportDay ($passed days)"
        fi
    fi
    printf '%s' "$reportRows" > "$work/rows/$reportDay"
    if [ -z "$referenceKb" ] &&
        [ "$(days_between "$firstDay" "$reportDay")" -ge "$referenceAt" ]; then
        referenceKb=$rssKb referenceDay=$reportDay
    fi
    shownDay=$reportDay shownCount=$reportCount
    nextMidnightUs=$(midnight_us "$(day_after "$shownDay")")
}

pause_window() {
    kill -STOP "$pid"
    sleep "$((pauseMs / 1000)).$(printf %03d $((pauseMs % 1000)))"
    kill -CONT "$pid"
    # Stopped, the window wrote no report the reader could have missed, and it owes the new
    # date from its next tick on.
    previousPollUs=$(now_us) nextMidnightUs=$(now_us) pausedOver=1
}

while :; do
    pollUs=$(now_us)
    gapUs=$((pollUs - previousPollUs))
    previousPollUs=$pollUs
    if ! kill -0 "$pid" 2>/dev/null; then
        fail "the window runs to the end (it stopped on $shownDay)"
        break
    fi
    if read_report && [ "$reportDay/$reportCount" != "$shownDay/$shownCount" ]; then
        take_report
        [ "$shownDay" = "$lastDay" ] && break
        if [ -n "$pauseDay" ] && ! [[ "$shownDay" < "$pauseDay" ]]; then
            pause_window
            pauseDay=""
        fi
    fi
    if [ -n "$shownDay" ] && [ "$pollUs" -gt $((nextMidnightUs + lagLimitUs)) ]; then
        fail "the window shows $shownDay $(((pollUs - nextMidnightUs) / 1000)) ms after midnight"
        break
    fi
    [ "$pollUs" -lt "$deadlineUs" ] || { fail "the window reaches $lastDay"; break; }
    sleep 0.1
done
endKb=$rssKb
stop
check "the window reaches the last day" "$lastDay" "$shownDay"
if [ "$pauseJump" -ge 2 ]; then
    ok "one recompute after a stop over $pauseJump dates"
else
    fail "one recompute after a stop over two dates or more"
fi

# What the list should show on each date the window showed, from fennimore-cli under a clock
# fixed at that date's noon: key, name and the days in its days phrase ("... today", "Tomorrow",
# "... in D days", "D days to go").
expected_rows() {
    LD_PRELOAD=$libfaketime FAKETIME="@$1 12:00:00" "$cli" list |
        awk -F'\t' '{
            days = $5
            if (days ~ /[Tt]oday$/) days = 0
            else if (days ~ /[Tt]omorrow$/) days = 1
            else if (sub(/ days to go$/, "", days)) days = days
            else { sub(/ days$/, "", days); sub(/.* in /, "", days) }
            print $1 "\t" $3 "\t" days
        }'
}
mismatches=0
for file in "$work/rows"/*; do
    day=${file##*/}
    if ! diff <(expected_rows "$day") "$file" >"$work/diff"; then
        mismatches=$((mismatches + 1))
        fail "rows on $day as fennimore-cli lists them"
        head -n 6 "$work/diff"
    fi
done
checkedDays=$(find "$work/rows" -type f | wc -l)
check "days whose rows differ from fennimore-cli list" "0 of $checkedDays" \
    "$mismatches of $checkedDays"

simulated=$(days_between "$firstDay" "$shownDay")
recomputes=$((shownCount - firstCount))
growthKb=$(( endKb - ${referenceKb:-$endKb} ))
memory="VmRSS ${referenceKb:-?} kB on $referenceDay, $endKb kB at the end ($growthKb kB)"
if ldd "$program" | grep -q libasan; then
    echo "# VmRSS not checked: AddressSanitizer keeps freed memory in its quarantine"
elif [ -z "$referenceKb" ]; then
    fail "VmRSS sampled on day $referenceAt"
elif [ "$growthKb" -ge "$rssGrowthLimitKb" ]; then
    fail "VmRSS grows by less than $rssGrowthLimitKb kB ($memory)"
else
    ok "VmRSS flat: $memory"
fi
echo "# long run: $simulated days simulated ($firstDay to $shownDay, x$speed)," \
    "$dateChanges date changes seen, $recomputes recomputes (one after a stop over $pauseJump" \
    "dates), $jumps slow ticks over two dates, $blindChanges changes unwatched, rows checked on" \
    "$checkedDays days, slowest change $((maxLagUs / 1000)) ms after midnight, $memory"
e2e_finish
