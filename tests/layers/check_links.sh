#!/bin/sh
# cmake/layers.cmake on a small project of its own: a layer that calls one above it fails to link
# its check even though the program, which links both, links.
layers="$1"
generator="$2"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fails=0
mkdir -p "$root/low" "$root/high" "$root/cmake"
cp "$layers" "$root/cmake/layers.cmake"
cp "$(dirname "$layers")/link_check_main.cpp" "$root/cmake/"
printf '#include "high/high.h"\nint Low() { return High() + 1; }\n' >"$root/low/low.cpp"
printf 'int High();\n' >"$root/high/high.h"
printf '#include "high/high.h"\nint High() { return 1; }\n' >"$root/high/high.cpp"
printf 'int Low();\nint main() { return Low() == 2 ? 0 : 1; }\n' >"$root/main.cpp"
project() {  # the edge line, or nothing
    cat >"$root/CMakeLists.txt" <<END
cmake_minimum_required(VERSION 3.25)
project(layers_check LANGUAGES CXX)
add_library(tessaly_warnings INTERFACE)
include(cmake/layers.cmake)
tessaly_layer(low_layer FOLDERS low)
target_include_directories(low_layer PUBLIC \${PROJECT_SOURCE_DIR})
tessaly_layer(high_layer FOLDERS high LINKS low_layer)
$1
add_executable(program main.cpp)
target_link_libraries(program PRIVATE low_layer high_layer)
END
}
expect() {  # STATUS TEXT [TARGET]: configuring and building (TARGET, or all) ends with STATUS
    # and prints TEXT
    rm -rf "$root/build"
    out="$( (cmake -S "$root" -B "$root/build" -G "$generator" &&
             cmake --build "$root/build" ${3:+--target "$3"}) 2>&1)"
    got=$?
    if { [ "$1" -eq 0 ] && [ "$got" -ne 0 ]; } || { [ "$1" -ne 0 ] && [ "$got" -eq 0 ]; } ||
       ! printf '%s\n' "$out" | grep -qF -- "$2"; then
        echo "expected status $1 and \"$2\", got $got:" >&2
        printf '%s\n' "$out" | tail -n 20 >&2
        fails=$((fails + 1))
    fi
}

project ""
expect 0 "" program
expect 1 "undefined reference to \`High()'"

[ "$fails" -eq 0 ]
