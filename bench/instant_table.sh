#!/usr/bin/env bash
# Every figure of the large-store table for one build, at 100,000 and 1,000,000 entries, each
# script's whole output kept in its figure's folder of docs/performance/ as NAME.txt:
#   cli-list-vs-remind/            bench/cli_list.sh (ratio to remind -n, peak memory)
#   cli-import-memory/             bench/cli_import_memory.sh (peak against the file's size)
#   startup-first-painted-list/    bench/startup_first_paint.sh (ratio to the empty store)
#   window-busy-after-changes/     bench/window_busy.sh (own save, another program's change)
#
# usage: bench/instant_table.sh BUILD_DIR NAME [SIZES...]
#   FEN_BENCH_STORES (environment) keeps the generated stores between scripts and runs
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?BUILD_DIR}
name=${2:?NAME}
sizes=("${@:3}")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
docs=$here/../docs/performance
export FEN_BENCH_STORES=${FEN_BENCH_STORES:-/tmp/fen-bench-stores}
run() {
    local folder=$1; shift
    mkdir -p "$docs/$folder"
    { echo "# $* ($(date -u +%FT%TZ), $(nproc) cores)"; "$@" 2>&1; echo "# exit $?"; } \
        | tee "$docs/$folder/$name.txt"
}
run cli-list-vs-remind "$here/cli_list.sh" "$build" 5 "${sizes[@]}"
run cli-import-memory "$here/cli_import_memory.sh" "$build" 2 "${sizes[@]}"
run startup-first-painted-list env BUILD_NAME="$name" "$here/startup_first_paint.sh" "$build" 5 "${sizes[@]}"
run window-busy-after-changes env BUILD_NAME="$name" "$here/window_busy.sh" "$build" 3 "${sizes[@]}"
