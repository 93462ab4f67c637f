# cmake -DSCRIPT=line_texts.cmake -DWORK=dir -P line_texts_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# _read(NAME FIRST SECOND): runs the reader on two languages' texts; RESULT is its status.
function(_read name first second)
  file(WRITE ${WORK}/${name}.a.txt "[title]\nИРВЕНТА\n\n[lines]\n# a comment\n${first}")
  file(WRITE ${WORK}/${name}.b.txt "[lines]\n${second}[after]\nnot a line\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} "-DTEXTS=${WORK}/${name}.a.txt|${WORK}/${name}.b.txt"
            -DHEADER=${WORK}/${name}.h -DTABLE=${WORK}/${name}.inc -P ${SCRIPT}
    RESULT_VARIABLE _status ERROR_VARIABLE _error)
  set(RESULT ${_status} PARENT_SCOPE)
  set(ERROR "${_error}" PARENT_SCOPE)
endfunction()

_read(good "debrief_heading \"итоги боя \"\nname_cursor \"_\"\n"
           "name_cursor \"_\"\ndebrief_heading \"results \"\n")
if(NOT RESULT EQUAL 0)
  message(FATAL_ERROR "good texts refused: ${ERROR}")
endif()
file(READ ${WORK}/good.h _header)
file(READ ${WORK}/good.inc _table)
# The keys in the first language's order; each row holds both languages, padding kept.
if(NOT _header MATCHES "DebriefHeading,\n  NameCursor,\n" OR
   NOT _header MATCHES "LineLanguageCount = 2;" OR
   NOT _table MATCHES "\"итоги боя \"_cp, \"results \"_cp," OR
   _table MATCHES "not a line")
  message(FATAL_ERROR "wrong table:\n${_header}\n${_table}")
endif()

set(_cases
    "a key the second language lacks|a \"x\"\nb \"y\"\n|a \"x\"\n|has no b"
    "a key only the second language gives|a \"x\"\n|a \"x\"\nc \"z\"\n|gives c"
    "a key twice|a \"x\"\na \"y\"\n|a \"x\"\n|stands twice"
    "a text without quotes|a x\n|a \"x\"\n|expected: key"
    "a quote inside a text|a \"x\"y\"\n|a \"x\"\n|expected: key"
    "a backslash inside a text|a \"x\\\\n\"\n|a \"x\"\n|expected: key")
set(_n 0)
foreach(case IN LISTS _cases)
  string(REPLACE "|" ";" _parts "${case}")
  list(GET _parts 0 _what)
  list(GET _parts 1 _first)
  list(GET _parts 2 _second)
  list(GET _parts 3 _said)
  math(EXPR _n "${_n} + 1")
  _read(bad${_n} "${_first}" "${_second}")
  if(RESULT EQUAL 0)
    message(FATAL_ERROR "${_what}: accepted")
  endif()
  # CMake wraps a long message where the paths' lengths put the breaks.
  string(REGEX REPLACE "[ \t\n]+" " " _flat "${ERROR}")
  if(NOT _flat MATCHES "${_said}" OR NOT _flat MATCHES "bad${_n}")
    message(FATAL_ERROR "${_what}: the message names no file or no fault:\n${ERROR}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
