# Shared by the bench/ scripts: the generated stores and a private X server.
#   FEN_BENCH_STORES  a folder where made stores are kept for the next run (else made anew)

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# bench_store COUNT CLI OUT: OUT becomes a store of COUNT generated entries (bench/store_text.py),
# imported by CLI; a store kept in FEN_BENCH_STORES by the same CLI is copied instead.
bench_store() {
    local count=$1 cli=$2 out=$3 kept=""
    if [ -n "${FEN_BENCH_STORES:-}" ]; then
        mkdir -p "$FEN_BENCH_STORES"
        kept=$FEN_BENCH_STORES/store-$count-$(sha1sum < "$cli" | cut -c1-12).sqlite3
        [ -e "$kept" ] && { cp "$kept" "$out"; return 0; }
    fi
    local text=${out%.*}.reg
    python3 "$bench_root/bench/store_text.py" "$count" "$text"
    FENNIMORE_SETTINGS=$out "$cli" import "$text" || return 1
    rm -f "$text"
    [ -z "$kept" ] || cp "$out" "$kept"
}

# bench_display: starts Xvfb on a free display for the rest of the script (DISPLAY set,
# bench_xvfb its process).
bench_display() {
    local n
    for n in $(seq 140 180); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    bench_xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

bench_load() { echo "load average $1: $(cat /proc/loadavg)"; }
