#!/bin/sh
# The desktop game under a virtual X server: `tessaly --quit-after 3` opens its window, presents
# frames and ends by itself with status 0. The terminal gets no information line, while the log
# file keeps every one; `--verbose` shows them on the terminal too. The window's place is kept in
# the data folder for the next start. A second copy on the same data folder exits with status 1
# and the first window comes to the front. Fails, naming the package, when xvfb-run is missing.
tessaly="$1"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: install the package xvfb (scripts/install-deps does)" >&2
    exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The game's store and log go to a folder of the test's own.
export XDG_DATA_HOME="$work" HOME="$work"
run() {
    status=0
    xvfb-run -a -s "-screen 0 1280x1024x24" "$tessaly" --quit-after 3 "$@" >"$work/out" 2>&1 ||
        status=$?
    cat "$work/out"
    if [ "$status" -ne 0 ]; then
        echo "tessaly $* ended with status $status" >&2
        exit 1
    fi
}
run
logfile="$work/tessaly/tessaly.log"
if ! grep -q "First frame presented" "$logfile"; then
    echo "tessaly presented no frame (or the log file $logfile does not say so)" >&2
    exit 1
fi
if grep -q "\[info\]" "$work/out"; then
    echo "a desktop start printed information lines on the terminal" >&2
    exit 1
fi
run --verbose
if ! grep -q "\[info\] First frame presented" "$work/out"; then
    echo "--verbose did not show the information lines on the terminal" >&2
    exit 1
fi
if ! grep -Eq '^-?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [01]$' "$work/tessaly/window.txt"; then
    echo "the window's place was not kept in $work/tessaly/window.txt" >&2
    exit 1
fi

# A second copy while the first is open: the first is asked to come to the front.
xvfb-run -a -s "-screen 0 1280x1024x24" "$tessaly" --quit-after 8 --verbose >"$work/first" 2>&1 &
first=$!
i=0
while [ ! -S "$work/tessaly/tessaly.raise" ] && [ "$i" -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
done
status=0
"$tessaly" >"$work/second" 2>&1 || status=$?
wait "$first" || true
cat "$work/second"
if [ "$status" -ne 1 ] || ! grep -q "already open" "$work/second" ||
    ! grep -q "brought to the front" "$work/second"; then
    echo "a second copy did not exit 1 asking the first window to the front" >&2
    exit 1
fi
if ! grep -q "the window comes to the front" "$work/first"; then
    cat "$work/first"
    echo "the first copy did not bring its window to the front" >&2
    exit 1
fi
