#!/bin/sh
# The desktop game under a virtual X server: `tessaly --quit-after 3` opens its window, presents
# frames and ends by itself with status 0. Fails, naming the package, when xvfb-run is missing.
tessaly="$1"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: install the package xvfb (scripts/install-deps does)" >&2
    exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The game's store and log go to a folder of the test's own.
export XDG_DATA_HOME="$work" HOME="$work"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" "$tessaly" --quit-after 3 >"$work/log" 2>&1 || status=$?
cat "$work/log"
if [ "$status" -ne 0 ]; then
    echo "tessaly ended with status $status" >&2
    exit 1
fi
if ! grep -q "First frame presented" "$work/log"; then
    echo "tessaly presented no frame" >&2
    exit 1
fi
