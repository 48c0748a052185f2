# LayerGuards.cmake — makes an include of another layer's header, of SDL or of SQLite fail to build in a
# library that may not use it, and a link that needs a library outside its layer fail to link.
#
# Layers (letterloom_layer): each library names its folders under src/ and the libraries it may use.
# letterloom_guard_layers() then writes, for every library, a guard header for each header of every
# library it may not use, under <build>/layer-guards/layers/<library>, and puts that directory first
# on the library's own include path: `#include "engine/Engine.h"` in llgame stops the build with a
# message that names the owner. It also fails the configure when a library links one it may not use.
# letterloom_link_layers() adds an executable per library that links every object of it with the
# libraries it may use alone, so a symbol from anywhere else is a link error, not a surprise in llapp.
#
# SDL and SQLite:
# At configure time a guard header is written for every header SDL2 (with its companions) and SQLite
# install, under <build>/layer-guards/sdl and <build>/layer-guards/sqlite, in every spelling a source
# could use (<SDL.h> and <SDL2/SDL.h>). letterloom_forbid(TARGET SDL SQLITE) puts those directories
# first on the target's own include path, so such an include stops the build with a message that says
# where the library belongs. The guards are private: a target that links a guarded one is not guarded
# by it (the tests include sqlite3.h and SDL to test the store and the desktop backend).
# letterloom_check_guard(TARGET ...) adds a ctest that compiles probes with the target's own flags.

set(LETTERLOOM_GUARD_DIR "${CMAKE_BINARY_DIR}/layer-guards")

set(LETTERLOOM_SDL_MESSAGE "SDL is the desktop backend's: game logic, the engine and app reach windows, \
sound and drawing through the platform headers (game/core/Audio.h, game/core/Ui.h, engine/Backend.h); \
SDL belongs to src/backends/desktop")
set(LETTERLOOM_SQLITE_MESSAGE "game logic reaches the store through game/core/PreferenceStore.h; SQLite \
belongs to src/backends/store")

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
# compile_commands.json): each forbidden header (SDL's or SQLite's as named, and every header of the
# layers TARGET may not use) must fail with its guard's message; each allowed one, a plain game header
# and one header of TARGET's own layer and of each it uses must compile, so the check cannot pass for a
# broken command.
function(letterloom_check_guard target)
    cmake_parse_arguments(ARG "" "" "FORBID;ALLOW" ${ARGN})
    set(forbid)
    foreach(what ${ARG_FORBID})
        list(APPEND forbid ${LETTERLOOM_${what}_PROBES})
    endforeach()
    set(allow game/core/Log.h)
    foreach(what ${ARG_ALLOW})
        list(APPEND allow ${LETTERLOOM_${what}_PROBES})
    endforeach()
    # Every header of the layers it may not use, and one of each layer it may.
    letterloom_forbidden_headers(${target} layerForbidden)
    foreach(entry ${layerForbidden})
        string(REGEX REPLACE "^[^:]*:" "" header "${entry}")
        list(APPEND forbid ${header})
    endforeach()
    get_property(uses GLOBAL PROPERTY LETTERLOOM_LAYER_${target}_USES)
    foreach(used ${target} ${uses})
        get_property(headers GLOBAL PROPERTY LETTERLOOM_LAYER_${used}_HEADERS)
        if(headers)
            list(GET headers 0 first)
            list(APPEND allow ${first})
        endif()
    endforeach()
    string(REPLACE ";" "," forbid "${forbid}")
    string(REPLACE ";" "," allow "${allow}")
    add_test(NAME layers.${target}
        COMMAND ${CMAKE_COMMAND} -DCOMMANDS=${CMAKE_BINARY_DIR}/compile_commands.json -DTARGET=${target}
            -DFORBID=${forbid} -DALLOW=${allow} -DWORK=${CMAKE_BINARY_DIR}/layer-probes/${target}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayerGuard.cmake)
endfunction()

# letterloom_layer(LIBRARY DIRS <folder under src>... [USES <library>...]): LIBRARY's headers are the
# .h files directly in its folders; USES lists every library it may include and link (written out in
# full, not only the nearest ones). A layer may be declared in a build that has no such target (the
# web backend on the desktop): its headers are still kept from the others.
function(letterloom_layer library)
    cmake_parse_arguments(ARG "" "" "DIRS;USES" ${ARGN})
    set(headers)
    foreach(dir ${ARG_DIRS})
        file(GLOB found CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/src/${dir}/*.h")
        list(APPEND headers ${found})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY LETTERLOOM_LAYERS ${library})
    set_property(GLOBAL PROPERTY LETTERLOOM_LAYER_${library}_HEADERS ${headers})
    set_property(GLOBAL PROPERTY LETTERLOOM_LAYER_${library}_USES ${ARG_USES})
endfunction()

# The headers `library` may not include: every header of every other layer it does not use.
function(letterloom_forbidden_headers library out)
    get_property(layers GLOBAL PROPERTY LETTERLOOM_LAYERS)
    get_property(uses GLOBAL PROPERTY LETTERLOOM_LAYER_${library}_USES)
    set(forbidden)
    foreach(other ${layers})
        if(other STREQUAL library OR other IN_LIST uses)
            continue()
        endif()
        get_property(headers GLOBAL PROPERTY LETTERLOOM_LAYER_${other}_HEADERS)
        foreach(header ${headers})
            list(APPEND forbidden "${other}:${header}")
        endforeach()
    endforeach()
    set(${out} ${forbidden} PARENT_SCOPE)
endfunction()

# Writes and applies the guards of every declared layer that is a target here, and checks its links.
function(letterloom_guard_layers)
    get_property(layers GLOBAL PROPERTY LETTERLOOM_LAYERS)
    foreach(library ${layers})
        if(NOT TARGET ${library})
            continue()
        endif()
        get_property(uses GLOBAL PROPERTY LETTERLOOM_LAYER_${library}_USES)
        get_target_property(links ${library} LINK_LIBRARIES)
        foreach(link ${links})
            if(link IN_LIST layers AND NOT link IN_LIST uses)
                message(SEND_ERROR "layers: ${library} links ${link}, which it may not use (uses: ${uses})")
            endif()
        endforeach()

        set(dir "${LETTERLOOM_GUARD_DIR}/layers/${library}")
        letterloom_forbidden_headers(${library} forbidden)
        set(wanted)
        foreach(entry ${forbidden})
            string(REPLACE ":" ";" parts "${entry}")
            list(GET parts 0 owner)
            list(GET parts 1 header)
            if(uses)
                string(REPLACE ";" ", " may "${uses}")
                set(may "its own headers and those of ${may}")
            else()
                set(may "its own headers only")
            endif()
            letterloom_write_guard("${dir}/${header}"
                "${header} belongs to ${owner}; ${library} may include ${may}")
            list(APPEND wanted "${dir}/${header}")
        endforeach()
        # A guard left from a layer table that has since changed would stop a build that is now allowed.
        file(GLOB_RECURSE written "${dir}/*.h")
        foreach(path ${written})
            if(NOT path IN_LIST wanted)
                file(REMOVE "${path}")
            endif()
        endforeach()
        target_include_directories(${library} BEFORE PRIVATE "${dir}")
    endforeach()
endfunction()

# letterloom_link_layers(): a target layer-link.LIBRARY for each layer, built with everything else (on
# the web, before the page), and a ctest layers.link.LIBRARY that runs it (it does nothing: linking is
# the test).
if(EMSCRIPTEN AND NOT CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED)
    # CMake knows no whole-archive link for Emscripten; its linker takes the usual flags.
    set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
    set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()

function(letterloom_link_layers)
    get_property(layers GLOBAL PROPERTY LETTERLOOM_LAYERS)
    foreach(library ${layers})
        if(NOT TARGET ${library})
            continue()
        endif()
        get_property(uses GLOBAL PROPERTY LETTERLOOM_LAYER_${library}_USES)
        add_executable(layer-link.${library} ${CMAKE_SOURCE_DIR}/cmake/LinkProbe.cpp)
        target_link_libraries(layer-link.${library} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>" ${uses})
        add_test(NAME layers.link.${library} COMMAND layer-link.${library})
        if(EMSCRIPTEN)
            add_dependencies(letterloom layer-link.${library}) # The page's build is the web's only one.
        endif()
    endforeach()
endfunction()
