#!/bin/sh
# scripts/check-layers on a small tree of its own: a downward include passes, an upward one, a
# backend included outside app/ and two backends including each other fail, a known include is
# tolerated and a known one that went fails.
check="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fails=0
put() { mkdir -p "$root/$(dirname "$1")"; printf '#include "%s"\n' "$2" >"$root/$1"; }
expect() {  # STATUS TEXT ARGS...: the check ends with STATUS and prints TEXT
    status="$1" text="$2"
    shift 2
    out="$("$check" --root "$root" "$@")"
    got=$?
    if [ "$got" -ne "$status" ] || ! printf '%s\n' "$out" | grep -qF -- "$text"; then
        echo "expected status $status and \"$text\", got $got:" >&2
        printf '%s\n' "$out" >&2
        fails=$((fails + 1))
    fi
}

put platform/engine.h platform/log.h
put platform/sim/ad_card.h platform/engine.h
put board/tile.cpp core/board_coords.h
put flow/ui_manager.cpp pieces/game_piece.h
put scenes/game_scene.cpp flow/ui_manager.h
put app/game_app.cpp platform/sim/ad_card.h
expect 0 ""

put board/tile.cpp flow/motion.h
expect 1 "board/tile.cpp:1: board/tile.cpp includes flow/motion.h (board -> flow)"
printf 'board/tile.cpp flow/motion.h  # still to mend\n' >"$root/known.txt"
expect 0 "beyond the 1 known ones" --known "$root/known.txt"
put board/tile.cpp core/board_coords.h
expect 1 "no longer includes flow/motion.h" --known "$root/known.txt"

put scenes/services_area.cpp platform/sim/ad_card.h
expect 1 "(scenes -> platform/sim)"
put scenes/services_area.cpp platform/engine.h
put platform/sdl/desktop_loop.cpp platform/sim/local_system.h
expect 1 "(platform/sdl -> platform/sim)"
put platform/sdl/desktop_loop.cpp platform/engine.h
put platform/log.cpp core/store_keys.h
expect 1 "(platform -> core)"

[ "$fails" -eq 0 ]
