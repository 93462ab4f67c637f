# The browser build: the game's libraries compiled with emscripten over SDL2 built from Debian's
# own source (scripts/web-sdl2.sh, once per build folder), and the page's folder, web/, which
# any static web server can serve: index.html, irventa.js, irventa.wasm and the data.
#
# The pictures and sounds are those a desktop build made (IRVENTA_WEB_DATA, the release
# preset's run directory by default): the generators run on the build machine, not in wasm.
set(IRVENTA_WEB_DATA "${PROJECT_SOURCE_DIR}/build/release/run" CACHE PATH
    "A desktop build's run directory, whose pics/ and sounds/ the page carries")
set(IRVENTA_WEB_DIR ${CMAKE_BINARY_DIR}/web)
file(MAKE_DIRECTORY ${IRVENTA_WEB_DIR})

# em++ runs node scripts that need Debian's node modules; a node from elsewhere does not look
# there by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Emscripten's C++ library throws only when asked to, at compile and at link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(_sdl2 ${CMAKE_BINARY_DIR}/sdl2)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-sdl2.sh ${_sdl2}
                RESULT_VARIABLE _sdl2_built)
if(NOT _sdl2_built EQUAL 0)
  message(FATAL_ERROR "SDL2 for the browser could not be built (scripts/web-sdl2.sh)")
endif()
# The names the desktop build's targets link, so src/ links the same way in both builds.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${_sdl2}/install/include/SDL2
  INTERFACE_LINK_LIBRARIES ${_sdl2}/install/lib/libSDL2.a)
add_library(PkgConfig::X11 INTERFACE IMPORTED)
# nlohmann-json is headers only: Debian's, without the rest of the system's include folder.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/json/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/json)

set(IRVENTA_RUN_DIR ${CMAKE_BINARY_DIR}/run)
include(cmake/irventa.cmake)
include(cmake/starting_files.cmake)
add_subdirectory(src)
