#!/usr/bin/env bash
# Breaks the painter and the list one way at a time, each in a copy of the committed sources,
# and runs the golden-image test against it: every fault must make the test fail. The last run,
# with everything restored, must pass. Raw output of a run: docs/golden-fault-checks.txt.
#
# usage: docs/tools/golden-fault-checks.sh [WORK-FOLDER]   (default: build-faults/ in the tree)
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
top=${1:-$root/build-faults}
src=$top/src
rm -rf "$src"; mkdir -p "$src"
(cd "$root" && git archive HEAD | tar -x -C "$src")
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake -S "$src" -B "$src/../b" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFENNIMORE_SANITIZE=ON -DFENNIMORE_TESTS=ON >/dev/null
fault() {  # fault NAME FILE PYTHON-OLD PYTHON-NEW
    local name=$1 file=$2
    cp "$src/$file" "$src/$file.orig"
    python3 - "$src/$file" "$3" "$4" <<'PY'
import sys
p, old, new = sys.argv[1:4]
s = open(p).read()
assert old in s, old
open(p, 'w').write(s.replace(old, new, 1))
PY
    if ! cmake --build "$src/../b" --target list_golden_test >"$top/build.log" 2>&1; then
        echo "$name: BUILD FAILED"; tail -5 "$top/build.log"
    else
        local out
        out=$(cd "$src/../b/list" && QT_QPA_PLATFORM=offscreen ./list_golden_test 2>&1)
        local failed
        failed=$(echo "$out" | grep -E '^[a-z_]+$' | sort -u | tr '\n' ' ')
        if echo "$out" | grep -q 'FAILED TEST'; then
            echo "$name: golden test FAILS; cases: $failed"
            echo "$out" | grep -E 'pixels differ' | head -2 | sed 's/^/    /'
        else
            echo "$name: golden test passes (fault NOT caught)"
        fi
    fi
    mv "$src/$file.orig" "$src/$file"
    touch "$src/$file"  # newer than the broken build, so it is rebuilt
}
echo "unbroken:"; cmake --build "$src/../b" --target list_golden_test >/dev/null 2>&1 && (cd "$src/../b/list" && QT_QPA_PLATFORM=offscreen ./list_golden_test 2>&1 | tail -1)
L=list/reminder_list_view.cpp
P=list/row_painter.cpp
fault "old highlight not erased" $L "    if (SelectedRow != -1) InvalidateRow(SelectedRow, position);" ""
fault "rows scrolled the wrong way" $L "platform::ScrollWindow(Handle, 0, info.Position - *target);" "platform::ScrollWindow(Handle, 0, *target - info.Position);"
fault "rows not scrolled" $L "platform::ScrollWindow(Handle, 0, info.Position - *target);" ""
fault "phrase colour changed" $P "constexpr Color NormalPhrase = 0x606060;" "constexpr Color NormalPhrase = 0x616161;"
fault "selected phrase colour changed" $P "constexpr Color SelectedPhrase = 0xA0A0A0;" "constexpr Color SelectedPhrase = 0xA1A0A0;"
fault "date rectangle one pixel right" $P "{right - 53, top, right, top + 15}" "{right - 52, top, right, top + 15}"
fault "phrase rectangle one pixel down" $P "{left + 24, top + 13, right - 60, top + 30}" "{left + 24, top + 14, right - 60, top + 30}"
fault "date drawn bold" $P "    platform::SelectFont(context, Fonts.Normal);" ""
fault "mark one pixel left" $P "const int32_t firstX = right - 52;" "const int32_t firstX = right - 53;"
fault "second mark one pixel down" $P "CopyBitmap(context, memory, bitmap, x, markY, MarkSize, MarkSize," "CopyBitmap(context, memory, bitmap, x, markY + (x == right - 40), MarkSize, MarkSize,"
fault "grey below the last row missing" $L "        platform::FillSolidRect(context, {0, rowsBottom, client.Right, client.Bottom}, EmptyFill);" ""
fault "empty-list text changed" $L 'u"Tap and hold to add new entries"' 'u"Tap and hold to add new entries."'
echo "restored:"; cmake --build "$src/../b" --target list_golden_test >/dev/null 2>&1 && (cd "$src/../b/list" && QT_QPA_PLATFORM=offscreen ./list_golden_test 2>&1 | tail -1)
