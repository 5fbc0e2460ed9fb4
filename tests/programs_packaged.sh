#!/usr/bin/env bash
# Every program the shipped code starts by name (StartProgram("...") or StartWatchedProgram("...")) is installed here by a
# package in scripts/debian-packages.txt. Without it the command that needs the program
# (Help > Contents needs xdg-open) does nothing at all on a minimal system.
#
# usage: programs_packaged.sh SOURCE_ROOT
set -u
root=${1:?source root}
list=$root/scripts/debian-packages.txt
mapfile -t programs < <(grep -rhoE --include='*.cpp' --exclude='*_test.cpp' --exclude-dir='build*' \
    --exclude-dir=tests --exclude-dir=bench --exclude-dir=.git 'Start(Watched)?Program\("[^"]+"' "$root" |
    sed -E 's/^Start(Watched)?Program\("//; s/"$//' | sort -u)
[ ${#programs[@]} -gt 0 ] || { echo "not ok - no program started by name was found"; exit 1; }
mapfile -t listed < <(grep -v '^\s*#' "$list" | awk 'NF {print $1}')
failed=0
for program in "${programs[@]}"; do
    path=$(command -v "$program") || { echo "not ok - $program is not installed"; failed=1; continue; }
    package=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
    [ -n "$package" ] || package=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
    if [ -z "$package" ]; then
        echo "not ok - $program ($path) belongs to no Debian package"
        failed=1
    elif printf '%s\n' "${listed[@]}" | grep -qxF "$package"; then
        echo "ok - $program comes from $package"
    else
        echo "not ok - $program comes from $package, which $list does not list"
        failed=1
    fi
done
exit "$failed"
