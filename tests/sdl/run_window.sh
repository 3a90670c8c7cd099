#!/bin/sh
# The desktop game under a virtual X server: `tessaly --quit-after 3` opens its window, presents
# frames and ends by itself with status 0. The terminal gets no information line, while the log
# file keeps every one; `--verbose` shows them on the terminal too. Fails, naming the package,
# when xvfb-run is missing.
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
