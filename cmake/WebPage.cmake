# WebPage.cmake — the web backend and the page (build/web): letterloom.js, .wasm, .data and index.html.
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/backends/web/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/src/backends/web/WebMain\\.cpp$")
add_library(llweb STATIC ${WEB_SOURCES})
target_link_libraries(llweb PUBLIC llengine llstandins lldesktop)

set(page "${CMAKE_SOURCE_DIR}/src/backends/web/page")
add_executable(letterloom src/backends/web/WebMain.cpp)
target_link_libraries(letterloom PRIVATE llapp llweb)
set_target_properties(letterloom PROPERTIES SUFFIX ".js")
# Asyncify lets the frame loop wait for the browser's animation frame as a plain loop, so start-up,
# the stores and the shutdown run exactly as on desktop.
target_link_options(letterloom PRIVATE
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=2097152
    -sFORCE_FILESYSTEM=1 -lGL
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    "-sEXPORTED_FUNCTIONS=[_main,_LetterloomDump,_LetterloomToPage,_LetterloomFrameTimes,_LetterloomWhere,_free,_malloc]"
    "-sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToNewUTF8]"
    # SDL's Web Audio output calls these from its own script (a file: the names start with a dollar).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library-funcs.json"
    --pre-js "${page}/page.js"
    --preload-file "${CMAKE_SOURCE_DIR}/assets@/assets")
set_property(TARGET letterloom APPEND PROPERTY LINK_DEPENDS "${page}/page.js")
add_custom_command(TARGET letterloom POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${page}/index.html" "$<TARGET_FILE_DIR:letterloom>/index.html")
