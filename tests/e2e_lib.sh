# Shared helpers of the end-to-end scripts, sourced by them; they run under `xvfb-run -a`.
#
# The screen cannot be read as text, so the program reports what it shows into the file named
# by FENNIMORE_STATE_REPORT (rows in list order, selection, sort mode, menu states, the day shown
# and the recomputes for new dates); the store is checked with fennimore-cli; dates are fixed
# with faketime; the message boxes shown are
# logged by the platform into the file named by FENNIMORE_MESSAGE_LOG.
#
# e2e_setup PROGRAM CLI makes a private work folder, store path, state report and runtime
# folder, and removes them at exit.

e2e_setup() {
    program=$1
    cli=$2
    work=$(mktemp -d /tmp/fen-e2e-XXXXXX)
    export FENNIMORE_SETTINGS=$work/store/settings.sqlite3
    mkdir -p "$work/store"
    export FENNIMORE_STATE_REPORT=$work/state.txt
    export FENNIMORE_MESSAGE_LOG=$work/boxes.txt
    export XDG_RUNTIME_DIR=$work/run
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # Nothing the program keeps per user may reach the user's own folders.
    # (The font cache stays where it is: a fresh one would rescan every font at each start.)
    export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
    export QT_QPA_PLATFORM=xcb
    # faketime preloads a library, which AddressSanitizer would refuse to follow; leaks are the
    # unit tests' business, X and Qt keep caches until exit.
    export ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0
    # The date is moved with faketime's library, preloaded straight into the program so that
    # the process we start is the program itself (the faketime wrapper would stand between).
    # Only the calendar moves: with a faked monotonic clock the X connection breaks, and with
    # faked file times fontconfig takes its caches for stale and rescans every font at each
    # start.
    libfaketime=$(dpkg -L libfaketime 2>/dev/null | grep -m1 '/libfaketime\.so\.1$')
    [ -n "$libfaketime" ] || { echo "libfaketime is not installed"; exit 1; }
    export FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
    unset FENNIMORE_CONTACTS
    pid=""
    failures=0
    trap e2e_cleanup EXIT
}

# Scripts may set e2e_before_cleanup to a function that undoes what rm cannot (chattr, mounts).
e2e_before_cleanup=""
e2e_cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$e2e_before_cleanup" ] && "$e2e_before_cleanup"
    rm -rf "$work"
}

ok() { echo "ok - $1"; }
fail() { echo "not ok - $1"; failures=$((failures + 1)); }
check() {  # check NAME EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then ok "$1"; else fail "$1: expected '$2', got '$3'"; fi
}
e2e_finish() {
    echo "# $failures failure(s)"
    [ "$failures" -eq 0 ]
}

# How many times slower than a quiet machine this one runs now: the load average per core this
# test may use (taskset counts), never less than 1. Bounds on waits are multiplied by it, so a
# busy machine gets the time it needs and a quiet one loses nothing: a wait ends as soon as its
# condition holds.
slowness() {
    local load
    read -r load _ </proc/loadavg
    awk -v l="$load" -v c="$(nproc)" \
        'BEGIN { s = l / c; s = (s == int(s)) ? s : int(s) + 1; print (s < 1 ? 1 : s) }'
}
# scaled N: N times the machine's slowness.
scaled() { echo $(( $1 * $(slowness) )); }

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
# A wait is a bound, never a verdict: on a loaded machine an ASan build of the window takes
# tens of seconds to start, so callers give generous limits and return as soon as it is there.
wait_until() {
    local tenths
    tenths=$(scaled "$1"); shift
    for _ in $(seq 1 "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

report_field() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' "$FENNIMORE_STATE_REPORT" 2>/dev/null; }
report_rows() { awk -F'\t' '$1 == "row" { printf "%s%s", sep, $2; sep = " " }' "$FENNIMORE_STATE_REPORT" 2>/dev/null; }
report_menu() { awk -F'\t' -v c="$1" '$1 == "menu" && $2 == c { print $3 "," $4 }' "$FENNIMORE_STATE_REPORT" 2>/dev/null; }
# The name the row of one entry key shows, and its days to go.
report_row_name() { awk -F'\t' -v k="$1" '$1 == "row" && $2 == k { print $3 }' "$FENNIMORE_STATE_REPORT" 2>/dev/null; }
row_name_is() { [ "$(report_row_name "$1")" = "$2" ]; }
has_row() { [ -n "$(report_row_name "$1")" ]; }
no_row() { [ -z "$(report_row_name "$1")" ]; }
now_ms() { date +%s%3N; }

# shown_after NAME CONDITION...: after another program's change, waits for the condition and
# prints how long the window took; the time is a figure, never the verdict.
shown_after() {
    local name=$1; shift
    local started
    started=$(now_ms)
    if wait_until 600 "$@"; then
        ok "$name shows in the window"
        echo "# $name: shown after $(( $(now_ms) - started )) ms"
    else
        fail "$name shows in the window"
    fi
}
report_row_days() { awk -F'\t' -v k="$1" '$1 == "row" && $2 == k { print $4 }' "$FENNIMORE_STATE_REPORT" 2>/dev/null; }
rows_are() { [ "$(report_rows)" = "$1" ]; }
field_is() { [ "$(report_field "$1")" = "$2" ]; }
report_ready() { grep -q '^end$' "$FENNIMORE_STATE_REPORT" 2>/dev/null; }

window=""
find_window() {
    window=$(xdotool search --onlyvisible --name '^Reminders$' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# start FAKETIME [ARGS...]: the program at that local time, its window shown and reported.
start() {
    local when=$1; shift
    rm -f "$FENNIMORE_STATE_REPORT"
    LD_PRELOAD=$libfaketime FAKETIME="@$when" "$program" "$@" &
    pid=$!
    wait_until 200 find_window || { fail "window appears"; return 1; }
    wait_until 100 report_ready || { fail "state report appears"; return 1; }
    # The start-up sort is the last thing before the window shows; let the first paint happen.
    sleep 0.5
}

stop() {
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}

# Pixels of about one colour in the window (text is antialiased), as ImageMagick counts them.
count_colour() {
    import -window "$window" "$work/shot.png" 2>/dev/null || { echo 0; return; }
    convert "$work/shot.png" -fuzz 12% -fill white +opaque "$1" -fill black -opaque "$1" \
        -negate -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

# shot NAME: the whole screen into $FEN_E2E_SHOTS/NAME.png when that folder is set.
shot() {
    [ -n "${FEN_E2E_SHOTS:-}" ] || return 0
    mkdir -p "$FEN_E2E_SHOTS"
    import -window root "$FEN_E2E_SHOTS/$1.png" 2>/dev/null || true
}

geometry() {  # sets X Y W H of the window on the screen
    eval "$(xdotool getwindowgeometry --shell "$window")"
    X=$X; Y=$Y; W=$WIDTH; H=$HEIGHT
}

click_at() {  # click_at X Y BUTTON, window-relative
    xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"
}

# The bar of four auto-sized drop-down buttons lies along the window's bottom, in the order
# New, Sort, Tools, Help, each opening its popup, whose items the keyboard walks. The buttons'
# centres follow from their captions in DejaVu Sans, the one font the program draws with.
bar_button() {  # bar_button INDEX: opens popup INDEX (0..3)
    geometry
    local centres=(20 60 102 145) before
    before=$(shown_windows)
    click_at "${centres[$1]}" $((H - 12))
    # The keys that follow must reach the popup: a window busy with a reload opens it late.
    wait_until 100 more_windows_than "$before"
    sleep 0.3
}
# The program's windows on the screen: its main window, and a popup or dialog while one is open.
shown_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
more_windows_than() { [ "$(shown_windows)" -gt "$1" ]; }
choose_item() {  # choose_item N: the Nth item of the open popup (1-based)
    for _ in $(seq 1 "$1"); do xdotool key Down; done
    xdotool key Return
    sleep 0.8
}
# Up from no active item lands on the popup's last enabled item.
choose_last_item() {
    xdotool key Up Return
    sleep 0.8
}

row_y() { echo $((30 * $1 + 15)); }

# The tap-and-hold menu at a point of the list: a right press is the same gesture.
hold_at() {  # hold_at X Y
    click_at "$1" "$2" 3
    sleep 0.8
}

# A top-level window by its exact title, in $found.
found=""
find_titled() {
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$found" ]
}
# wait_titled TITLE: waits for the window and gives it the keyboard.
wait_titled() {
    wait_until 600 find_titled "$1" || { fail "window '$1' appears"; return 1; }
    sleep 0.4
    # Keys go to the focused window: events sent to a window directly are ignored by Qt.
    xdotool windowfocus "$found" 2>/dev/null
    sleep 0.2
}

# Answers the message box captioned "Fennimore" with a key, once it is on the screen.
box=""
find_box() {
    box=$(xdotool search --onlyvisible --name '^Fennimore$' 2>/dev/null | head -n 1)
    [ -n "$box" ]
}
answer_box() {
    wait_until 100 find_box || { fail "message box appears"; return 1; }
    sleep 0.3
    xdotool windowfocus "$box" 2>/dev/null
    xdotool key "$1"
    sleep 0.5
}

# box_text TITLE: the text of the open message box with that caption, from the log of shown
# boxes that the platform keeps for tests (FENNIMORE_MESSAGE_LOG; caption, flags, text).
# With a second argument, the boxes logged before it are passed over (see boxes_seen), so that a
# box still closing is not taken for the next one.
box_text() {
    local after=${2:-0}
    wait_until 100 more_boxes_than "$after" || { echo "(no box)"; return; }
    wait_titled "$1" || { echo "(no box)"; return; }
    awk -F'\t' -v c="$1" '$1 == c { text = $3 } END { print text }' "$FENNIMORE_MESSAGE_LOG"
}
boxes_seen() { if [ -e "$FENNIMORE_MESSAGE_LOG" ]; then wc -l < "$FENNIMORE_MESSAGE_LOG"; else echo 0; fi; }
more_boxes_than() { [ "$(boxes_seen)" -gt "$1" ]; }
# box_flags TITLE: the flags of the last box with that caption.
box_flags() {
    awk -F'\t' -v c="$1" '$1 == c { flags = $2 } END { print flags }' "$FENNIMORE_MESSAGE_LOG"
}
