# The files a player's directory starts with: tovek.cfg ("musik1") and the hall of fame in
# code page 1251, made from assets/data at configure time. The run directory gets these bytes,
# and the game carries the same bytes built in for the directory it makes when installed.
set(IRVENTA_STARTING_DIR ${CMAKE_BINARY_DIR}/starting)
set(_data ${PROJECT_SOURCE_DIR}/assets/data)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_data}/scor.txt ${_data}/tovek.cfg)
file(MAKE_DIRECTORY ${IRVENTA_STARTING_DIR})
execute_process(COMMAND iconv -f UTF-8 -t CP1251 ${_data}/scor.txt
                OUTPUT_FILE ${IRVENTA_STARTING_DIR}/scor.new RESULT_VARIABLE _iconv)
if(NOT _iconv EQUAL 0)
  message(FATAL_ERROR "assets/data/scor.txt does not convert to code page 1251")
endif()
# Rewritten only when changed, so a configure run does not rebuild what uses them.
file(COPY_FILE ${IRVENTA_STARTING_DIR}/scor.new ${IRVENTA_STARTING_DIR}/scor ONLY_IF_DIFFERENT)
file(REMOVE ${IRVENTA_STARTING_DIR}/scor.new)
file(COPY_FILE ${_data}/tovek.cfg ${IRVENTA_STARTING_DIR}/tovek.cfg ONLY_IF_DIFFERENT)

set(_entries "")
set(_arrays "")
foreach(_name tovek.cfg scor)
  file(READ ${IRVENTA_STARTING_DIR}/${_name} _hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "char(0x\\1)," _bytes "${_hex}")
  string(MAKE_C_IDENTIFIER "${_name}" _id)
  string(APPEND _arrays "constexpr char ${_id}[] = {${_bytes}};\n")
  string(APPEND _entries "    {\"${_name}\", {${_id}, sizeof ${_id}}},\n")
endforeach()
file(CONFIGURE OUTPUT ${IRVENTA_STARTING_DIR}/starting_files.cpp CONTENT
"// Made by cmake/starting_files.cmake from assets/data.
#include \"platform/game_dirs.h\"

namespace platform {
namespace {
${_arrays}
constexpr StartingFile Files[] = {
${_entries}};
}  // namespace

std::span<const StartingFile> BuiltInStartingFiles() { return Files; }

}  // namespace platform
" @ONLY)
