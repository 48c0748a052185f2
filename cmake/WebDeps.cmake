# WebDeps.cmake — the web build's libraries as the targets the native build finds on the system.
# LETTERLOOM_WEB_DEPS is the prefix scripts/web-deps prints (static libraries built with Emscripten).
set(LETTERLOOM_WEB_DEPS "" CACHE PATH "Prefix of the Emscripten-built libraries (scripts/web-deps)")
if(NOT EXISTS "${LETTERLOOM_WEB_DEPS}/.complete")
    message(FATAL_ERROR "LETTERLOOM_WEB_DEPS does not name a finished scripts/web-deps prefix")
endif()
set(deps "${LETTERLOOM_WEB_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH) # The prefix is outside Emscripten's own root.

add_library(Threads::Threads INTERFACE IMPORTED) # The page runs on one thread.

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE "${deps}/include")
target_link_libraries(SQLite::SQLite3 INTERFACE "${deps}/lib/libsqlite3.a")
set(SQLite3_INCLUDE_DIRS "${deps}/include")

add_library(simdjson::simdjson INTERFACE IMPORTED)
target_include_directories(simdjson::simdjson INTERFACE "${deps}/include")
target_link_libraries(simdjson::simdjson INTERFACE "${deps}/lib/libsimdjson.a")

# The name the native build's pkg-config gives, so the libraries below link it unchanged.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${deps}/include" "${deps}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${deps}/lib/libSDL2_ttf.a" "${deps}/lib/libSDL2_image.a"
    "${deps}/lib/libSDL2_mixer.a" "${deps}/lib/libfreetype.a" "${deps}/lib/libSDL2.a")
set(SDL2_INCLUDE_DIRS "${deps}/include/SDL2")

# The compiler warns that its coroutine types (game/core/Coroutine.h picks them) will move; they do not
# in this version. Its libc++ has no floating-point charconv: the game gets it from a header of ours.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-mismatched-tags
    "SHELL:-include ${CMAKE_SOURCE_DIR}/src/backends/web/LibraryGaps.h")
