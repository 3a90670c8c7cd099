#!/bin/sh
# Runs the test program given (with its arguments) as the unprivileged user nobody (65534) when
# started as root, as itself otherwise: for checks that mean nothing as root (root writes into
# read-only folders). The program runs from a copy in a folder of its own, with a temporary
# folder nobody may write to, so that a checkout nobody can read (under /root) works too.
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
if ! command -v setpriv >/dev/null 2>&1; then
    echo "setpriv is not installed: install the package util-linux" >&2
    exit 1
fi
program="$1"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
cp "$program" "$work/program"
chmod 755 "$work" "$work/program"
chown 65534:65534 "$work/tmp"
cd "$work" || exit 1
TMPDIR="$work/tmp" setpriv --reuid=65534 --regid=65534 --clear-groups "$work/program" "$@"
