#!/bin/sh
# Runs the command given as the unprivileged user nobody (65534) when started as root, as itself
# otherwise: for checks that mean nothing as root (root writes into read-only folders).
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
if ! command -v setpriv >/dev/null 2>&1; then
    echo "setpriv is not installed: install the package util-linux" >&2
    exit 1
fi
exec setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
