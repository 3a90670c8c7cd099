# The browser build's dependencies, included by the top-level CMakeLists.txt under EMSCRIPTEN.
# The web build needs no SQLite, spdlog, fmt or CLI11: the log and the store have web variants
# in platform/web/, and nlohmann's JSON is header-only, taken from the host's include folder.

find_path(TESSALY_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT TESSALY_NLOHMANN_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
# Only the nlohmann folder is linked in: the host's other headers must not reach the web build.
set(TESSALY_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TESSALY_WEB_INCLUDE})
if(NOT EXISTS ${TESSALY_WEB_INCLUDE}/nlohmann)
  file(CREATE_LINK ${TESSALY_NLOHMANN_INCLUDE}/nlohmann ${TESSALY_WEB_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TESSALY_WEB_INCLUDE})

# The engine relies on exceptions (a failing service call, a routine that throws); Emscripten
# turns them off unless asked. They are WebAssembly's own (every browser since 2021: Chrome 95,
# Firefox 100, Safari 15.2): Emscripten's JavaScript ones route every call that may throw through
# a JavaScript wrapper, a third of the start-up's time on a phone (docs/performance.md).
# Emscripten's clang 14 has only <experimental/coroutine> (platform/coroutine.h picks it) and warns
# that it is deprecated at every co_await; there is nothing else to use with this toolchain.
add_library(tessaly_web_flags INTERFACE)
target_compile_options(tessaly_web_flags INTERFACE -fwasm-exceptions
                       -Wno-deprecated-experimental-coroutine)
target_link_options(tessaly_web_flags INTERFACE -fwasm-exceptions)
# Outside Debug the browser's code is compiled for size and for link-time optimisation (after, so
# instead of, the release build's -O3): the program is most of what a phone downloads before the
# first frame (docs/performance.md). The desktop build keeps its own flags.
target_compile_options(tessaly_web_flags INTERFACE "$<$<NOT:$<CONFIG:Debug>>:-Os;-flto>")

# Sources of the native build that the browser replaces with its own variants (left out of the
# engine and the local services by the top-level CMakeLists.txt).
set(TESSALY_WEB_REPLACED
    platform/log.cpp           # spdlog      -> platform/web/log_web.cpp
    platform/prefs.cpp         # SQLite      -> platform/web/prefs_web.cpp
    platform/database.cpp      # SQLite      (no database in the browser)
    platform/data_dir.cpp      # home folder (no file system in the browser)
    platform/sim/local_analytics.cpp  # SQLite, fmt -> WebAnalytics (platform/web/web_services)
    platform/sim/local_system.cpp     # processes    -> WebSystem
    platform/sim/local_notifications.cpp  # processes -> WebNotifications
    platform/sim/notification_store.cpp   # SQLite    (the browser keeps no schedule)
    platform/sim/local_share.cpp      # files        -> WebShare
)

# The browser's variants of the engine's own log and store (and the storage the store keeps in),
# compiled into the engine in place of the replaced ones; the rest of platform/web/ is the backend.
set(TESSALY_WEB_ENGINE_SOURCES
    platform/web/log_web.cpp
    platform/web/prefs_web.cpp
    platform/web/web_storage.cpp
)
