#!/usr/bin/env bash
# The long run: the real window through DAYS midnights, its clock moved by this script.
#
#   xvfb-run -a tests/reliability/long_run.sh BUILD_DIR DAYS [START] [WAIT_S]
#
# The window's clock stands still at noon of START (default 2027-12-22) until the script moves
# it: libfaketime reads the time from a file the script rewrites (FAKETIME_TIMESTAMP_FILE), so
# the date changes exactly when the script says, however slow the machine is. Qt's timers keep
# the real monotonic clock, so the window's tick still comes once a real second. Step by step:
#   - The clock moves to noon of the next date, and every seventh step over three dates at once
#     (as after a tick delayed past two midnights); the window must show that date with exactly
#     one more recompute, within WAIT_S seconds (default 60, a bound for a stalled machine,
#     not a measure of speed). A report of the same day never shows a new recompute, and the
#     day never goes back.
#   - Half-way the window is stopped (SIGSTOP, as a suspended machine stops it), the clock moves
#     over two dates and a half, and the window is continued: it must catch up with one
#     recompute.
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
startDay=${3:-2027-12-22}
waitS=${4:-60}
e2e_setup "$build/shell/fennimore" "$build/cli/fennimore-cli"
mkdir -p "$work/rows"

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

# The window's clock: noon of a date, written whole so that libfaketime never reads half.
clock="$work/clock"
set_clock() {
    echo "$1 12:00:00" > "$clock.new"
    mv "$clock.new" "$clock"
}

echo "# $days midnights from $startDay, the clock moved a date at a time"
set_clock "$startDay"
LD_PRELOAD=$libfaketime FAKETIME_TIMESTAMP_FILE=$clock FAKETIME_NO_CACHE=1 "$program" &
pid=$!

shownDay="" shownCount="" firstDay="" firstCount=0 steps=0 jumps=0 pauseJump=0 slowestMs=0
referenceKb="" referenceDay="" rssKb=0
referenceAt=$(( days / 2 < 30 ? days / 2 : 30 ))
# Waits until the report shows day, then checks and keeps it. Every report read on the way must
# show the day before with its count unchanged.
await_day() {
    local day=$1 started=${EPOCHREALTIME//[.,]/} waitedMs
    while :; do
        if ! kill -0 "$pid" 2>/dev/null; then
            fail "the window runs to the end (it stopped on $shownDay)"
            return 1
        fi
        if read_report; then
            [ "$orderOk" = 1 ] || fail "rows by days to go on $reportDay"
            [ "$reportDay" = "$day" ] && break
            if [ -n "$shownDay" ] && [ "$reportDay/$reportCount" != "$shownDay/$shownCount" ]; then
                fail "on $shownDay the report shows $reportDay with $reportCount recomputes"
                return 1
            fi
        fi
        waitedMs=$(( (${EPOCHREALTIME//[.,]/} - started) / 1000 ))
        if [ "$waitedMs" -gt $((waitS * 1000)) ]; then
            fail "the window shows $day within $waitS s (it shows ${reportDay:-nothing})"
            return 1
        fi
        sleep 0.1
    done
    waitedMs=$(( (${EPOCHREALTIME//[.,]/} - started) / 1000 ))
    [ "$waitedMs" -le "$slowestMs" ] || slowestMs=$waitedMs
    rssKb=$(rss_kb)
    if [ -z "$shownDay" ]; then
        firstDay=$reportDay firstCount=$reportCount
    elif [ "$reportCount" -ne $((shownCount + 1)) ]; then
        fail "one recompute from $shownDay to $reportDay, not $((reportCount - shownCount))"
    fi
    printf '%s' "$reportRows" > "$work/rows/$reportDay"
    if [ -z "$referenceKb" ] && [ "$(days_between "$firstDay" "$reportDay")" -ge "$referenceAt" ]; then
        referenceKb=$rssKb referenceDay=$reportDay
    fi
    shownDay=$reportDay shownCount=$reportCount
}

await_day "$startDay"
pauseDay=$(date -d "$startDay + $((days / 2)) days" +%F)
while [ -n "$shownDay" ] && [[ "$shownDay" < "$lastDay" ]]; do
    steps=$((steps + 1))
    step=1
    [ $((steps % 7)) -eq 0 ] && step=3
    next=$(date -d "$shownDay + $step days" +%F)
    [[ "$next" > "$lastDay" ]] && next=$lastDay
    if [ -n "$pauseDay" ] && ! [[ "$shownDay" < "$pauseDay" ]] &&
        [ "$(days_between "$shownDay" "$lastDay")" -ge 2 ]; then
        # Stopped while the clock passes two dates or three, as a suspended machine stops the
        # window; the stop outlasts a tick, so the window owes one the moment it continues.
        next=$(date -d "$shownDay + 3 days" +%F)
        [[ "$next" > "$lastDay" ]] && next=$lastDay
        kill -STOP "$pid"
        set_clock "$next"
        sleep 1.5
        kill -CONT "$pid"
        pauseDay="" pauseJump=$(days_between "$shownDay" "$next")
    else
        [ "$step" -gt 1 ] && jumps=$((jumps + 1))
        set_clock "$next"
    fi
    await_day "$next" || break
done
# Beyond the last date the clock stands still: the ticks that follow recompute nothing.
sleep 3
if read_report && [ "$reportDay/$reportCount" != "$shownDay/$shownCount" ]; then
    fail "nothing recomputed while the date stays ($shownDay/$shownCount, then $reportDay/$reportCount)"
fi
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
echo "# long run: $simulated days simulated ($firstDay to $shownDay), $steps date changes," \
    "$recomputes recomputes (one after a stop over $pauseJump dates), $jumps changes over three" \
    "dates, rows checked on $checkedDays days, slowest new date shown $slowestMs ms after the" \
    "clock moved, $memory"
e2e_finish
