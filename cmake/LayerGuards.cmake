# LayerGuards.cmake — makes an include of SDL or SQLite fail to build in a library that does not own it.
#
# At configure time a guard header is written for every header SDL2 (with its companions) and SQLite
# install, under <build>/layer-guards/sdl and <build>/layer-guards/sqlite, in every spelling a source
# could use (<SDL.h> and <SDL2/SDL.h>). letterloom_forbid(TARGET SDL SQLITE) puts those directories
# first on the target's own include path, so such an include stops the build with a message that says
# where the library belongs. The guards are private: a target that links a guarded one is not guarded
# by it (the tests include sqlite3.h and SDL to test the store and the desktop backend).
# letterloom_check_guard(TARGET ...) adds a ctest that compiles probes with the target's own flags.

set(LETTERLOOM_GUARD_DIR "${CMAKE_BINARY_DIR}/layer-guards")

set(LETTERLOOM_SDL_MESSAGE "SDL is the desktop backend's: game logic, the engine and app reach windows, \
sound and drawing through the platform headers (platform/Audio.h, platform/Ui.h, engine/Backend.h); \
SDL belongs to src/platform/desktop")
set(LETTERLOOM_SQLITE_MESSAGE "game logic reaches the store through platform/PreferenceStore.h; SQLite \
belongs to src/platform/store")

# Writes one guard (only when its text changes, so a reconfigure rebuilds nothing).
function(letterloom_write_guard path message)
    file(CONFIGURE OUTPUT "${path}"
        CONTENT "// Written by cmake/LayerGuards.cmake: this library may not include this header.\n#error \"${message}\"\n"
        @ONLY)
endfunction()

find_path(LETTERLOOM_SDL_HEADERS SDL.h PATHS ${SDL2_INCLUDE_DIRS} NO_DEFAULT_PATH REQUIRED)
file(GLOB sdlHeaders RELATIVE "${LETTERLOOM_SDL_HEADERS}" "${LETTERLOOM_SDL_HEADERS}/*.h")
foreach(header ${sdlHeaders})
    letterloom_write_guard("${LETTERLOOM_GUARD_DIR}/sdl/${header}" "${LETTERLOOM_SDL_MESSAGE}")
    letterloom_write_guard("${LETTERLOOM_GUARD_DIR}/sdl/SDL2/${header}" "${LETTERLOOM_SDL_MESSAGE}")
endforeach()

find_path(LETTERLOOM_SQLITE_HEADERS sqlite3.h PATHS ${SQLite3_INCLUDE_DIRS} REQUIRED)
file(GLOB sqliteHeaders RELATIVE "${LETTERLOOM_SQLITE_HEADERS}" "${LETTERLOOM_SQLITE_HEADERS}/sqlite3*.h")
foreach(header ${sqliteHeaders})
    letterloom_write_guard("${LETTERLOOM_GUARD_DIR}/sqlite/${header}" "${LETTERLOOM_SQLITE_MESSAGE}")
endforeach()

# letterloom_forbid(TARGET [SDL] [SQLITE])
function(letterloom_forbid target)
    foreach(what ${ARGN})
        string(TOLOWER "${what}" dir)
        target_include_directories(${target} BEFORE PRIVATE "${LETTERLOOM_GUARD_DIR}/${dir}")
    endforeach()
endfunction()

# The headers the probes try, with a few of SDL's inner headers beside the ones the code base uses.
set(LETTERLOOM_SDL_PROBES SDL.h SDL2/SDL.h SDL_ttf.h SDL2/SDL_ttf.h SDL_image.h SDL2/SDL_image.h
    SDL_mixer.h SDL2/SDL_mixer.h SDL2/SDL_video.h SDL_clipboard.h)
set(LETTERLOOM_SQLITE_PROBES sqlite3.h sqlite3ext.h)

# letterloom_check_guard(TARGET FORBID <SDL|SQLITE>... [ALLOW <SDL|SQLITE>...]): a ctest layers.TARGET
# that compiles one-line probes with the exact command of one of TARGET's sources (from
# compile_commands.json): each forbidden header must fail with its guard's message, each allowed one
# (and a plain game header) must compile, so the check cannot pass for a broken command.
function(letterloom_check_guard target)
    cmake_parse_arguments(ARG "" "" "FORBID;ALLOW" ${ARGN})
    set(forbid)
    foreach(what ${ARG_FORBID})
        list(APPEND forbid ${LETTERLOOM_${what}_PROBES})
    endforeach()
    set(allow platform/Log.h)
    foreach(what ${ARG_ALLOW})
        list(APPEND allow ${LETTERLOOM_${what}_PROBES})
    endforeach()
    string(REPLACE ";" "," forbid "${forbid}")
    string(REPLACE ";" "," allow "${allow}")
    add_test(NAME layers.${target}
        COMMAND ${CMAKE_COMMAND} -DCOMMANDS=${CMAKE_BINARY_DIR}/compile_commands.json -DTARGET=${target}
            -DFORBID=${forbid} -DALLOW=${allow} -DWORK=${CMAKE_BINARY_DIR}/layer-probes/${target}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayerGuard.cmake)
endfunction()
