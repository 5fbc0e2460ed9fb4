#!/usr/bin/env bash
# Screenshots of the list, both editors and the About box under a light, a dark and a
# high-contrast colour scheme, as the desktop's platform theme (qt6ct) hands them to the program.
#
# usage: docs/tools/palette-screenshots.sh BUILD-FOLDER OUT-FOLDER
# Needs xvfb, xdotool, imagemagick and qt6ct (scripts/debian-packages.txt).
set -eu
build=$(cd "${1:?build folder}" && pwd)
out=$(mkdir -p "${2:?out folder}" && cd "$2" && pwd)
program=$build/shell/fennimore
cli=$build/cli/fennimore-cli
work=$(mktemp -d /tmp/fen-shots-XXXXXX)
trap 'rm -rf "$work"' EXIT

# The scheme files: qt6ct's own "darker", and a high-contrast one in its format (window text,
# button, light, midlight, dark, mid, text, bright text, button text, base, window, shadow,
# highlight, highlighted text, link, visited link, alternate base, no role, tooltip base,
# tooltip text, placeholder text).
mkdir -p "$work/colors"
cp /usr/share/qt6ct/colors/darker.conf "$work/colors/dark.conf"
hc='#ffffffff, #ff000000, #ffffffff, #ffffffff, #ffffffff, #ffffffff, #ffffffff, #ffffff00, #ffffff00, #ff000000, #ff000000, #ffffffff, #ff1aebff, #ff000000, #ffffff00, #ff00ff00, #ff000000, #ff000000, #ff000000, #ffffffff, #ff3ff23f'
hcd='#ff3ff23f, #ff000000, #ffffffff, #ffffffff, #ffffffff, #ffffffff, #ff3ff23f, #ffffff00, #ff3ff23f, #ff000000, #ff000000, #ffffffff, #ff1aebff, #ff000000, #ffffff00, #ff00ff00, #ff000000, #ff000000, #ff000000, #ffffffff, #ff3ff23f'
printf '[ColorScheme]\nactive_colors=%s\ndisabled_colors=%s\ninactive_colors=%s\n' \
    "$hc" "$hcd" "$hc" > "$work/colors/high-contrast.conf"

# A few entries in every script the list must draw.
cat > "$work/entries.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Quillfeather\Marrowby\#1]
"Type"="Birthday"
"FirstName"="Ann"
"LastName"="Lee"
"DOBDay"=dword:0000000c
"DOBMonth"=dword:00000003
"DOBYear"=dword:000007bc
"Schedule"=dword:00000003

[HKEY_CURRENT_USER\Software\Quillfeather\Marrowby\#2]
"Type"="Occasion"
"Description"="Wedding anniversary"
"DOBDay"=dword:0000000e
"DOBMonth"=dword:00000003
"DOBYear"=dword:000007da
"Schedule"=dword:00000004
"TaskText"="Book a table"
"SchedulePeriod"=dword:00000007

[HKEY_CURRENT_USER\Software\Quillfeather\Marrowby\#3]
"Type"="Birthday"
"FirstName"="王小明"
"DOBDay"=dword:00000010
"DOBMonth"=dword:00000003
"DOBYear"=dword:00000000
"Schedule"=dword:00000001

[HKEY_CURRENT_USER\Software\Quillfeather\Marrowby\#4]
"Type"="Birthday"
"FirstName"="שרה"
"LastName"="לוי"
"DOBDay"=dword:00000014
"DOBMonth"=dword:00000003
"DOBYear"=dword:000007c6
"Schedule"=dword:00000002

[HKEY_CURRENT_USER\Software\Quillfeather\Marrowby\#5]
"Type"="Occasion"
"Description"="عيد ميلاد 🎂"
"DOBDay"=dword:00000001
"DOBMonth"=dword:00000004
"DOBYear"=dword:00000000
"Schedule"=dword:00000000
REG

shoot() {  # shoot SCHEME (light uses no platform theme)
    local scheme=$1
    export FENNIMORE_SETTINGS=$work/$scheme/settings.sqlite3
    export XDG_CONFIG_HOME=$work/$scheme/config XDG_RUNTIME_DIR=$work/$scheme/run
    mkdir -p "$XDG_CONFIG_HOME/qt6ct" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    "$cli" import "$work/entries.reg" >/dev/null
    # The themed schemes bring their larger bar font: the Help button moves right.
    help_x=195
    if [ "$scheme" = light ]; then
        help_x=150
        unset QT_QPA_PLATFORMTHEME
    else
        export QT_QPA_PLATFORMTHEME=qt6ct
        printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=%s\nstyle=Fusion\n' \
            "$work/colors/$scheme.conf" > "$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
    fi
    xvfb-run -a -n 190 -s "-screen 0 640x600x24" bash -c '
        set -u
        "$0" & pid=$!
        for _ in $(seq 1 100); do w=$(xdotool search --onlyvisible --name "^Reminders$" | head -1); [ -n "$w" ] && break; sleep 0.1; done
        sleep 1
        height=$(xdotool getwindowgeometry --shell "$w" | sed -n "s/HEIGHT=//p")
        grab() { import -window root -crop 330x490+0+0 "$1-$2.png"; }
        # Row 1 is the occasion, row 2 a birthday; Enter edits the selected row.
        xdotool mousemove --window "$w" 100 45 click 1; sleep 0.5
        grab "$1" list
        xdotool mousemove --window "$w" 100 45 click 3; sleep 0.8
        grab "$1" menu
        xdotool key Escape; sleep 0.3
        xdotool key Return; sleep 1
        grab "$1" occasion-editor
        xdotool key Return; sleep 0.8
        xdotool mousemove --window "$w" 100 75 click 1; sleep 0.3; xdotool key Return; sleep 1
        grab "$1" birthday-editor
        xdotool key Return; sleep 0.8
        # Help is the last button of the bar; Up from no item picks its last, "About".
        xdotool mousemove --window "$w" "$2" $((height - 10)) click 1; sleep 0.8
        xdotool key Up Return; sleep 1
        grab "$1" about
        kill $pid' "$program" "$out/$scheme" "$help_x"
}

for scheme in light dark high-contrast; do shoot "$scheme"; done
