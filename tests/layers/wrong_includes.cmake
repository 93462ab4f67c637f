# Copies src/ and adds one wrong include at a time: the check must fail and name the file and
# the include. The untouched copy must pass, so a failure comes from the include alone.
cmake_minimum_required(VERSION 3.25)

function(run_check dir out_rc out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${dir} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

function(fresh_copy dir)
  file(REMOVE_RECURSE ${dir})
  file(COPY ${SOURCE_DIR}/ DESTINATION ${dir})
endfunction()

set(copy ${SCRATCH}/src)
fresh_copy(${copy})
run_check(${copy} rc text)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the untouched copy fails the check:\n${text}")
endif()

# file | line added | what the message must say
set(cases
    "world/world.cpp|#include \"shell/form.h\"|src/world/world.cpp:[0-9]+: includes \"shell/form.h\""
    "presentation/sprite.cpp|#include \"combat/hits.h\"|src/presentation/sprite.cpp:[0-9]+: includes \"combat/hits.h\""
    "combat/ship.cpp|#include \"missions/waves.h\"|src/combat/ship.cpp:[0-9]+: includes \"missions/waves.h\""
    "platform/timer.h|#include \"world/world.h\"|src/platform/timer.h:[0-9]+: includes \"world/world.h\""
    "files/settings.h|  #  include \"sound/sound.h\"|src/files/settings.h:[0-9]+: includes \"sound/sound.h\""
    "menus/shop.cpp|#include <SDL.h>|src/menus/shop.cpp:[0-9]+: includes <SDL.h>"
    "world/world.cpp|#include <shell/form.h>|src/world/world.cpp:[0-9]+: includes <shell/form.h>: world may not use shell"
    "combat/hits.cpp|#include \"../shell/form.h\"|src/combat/hits.cpp:[0-9]+: includes \"../shell/form.h\": a \"..\" include"
    "shell/form.cpp|#include \"../../tools/sim/x.h\"|src/shell/form.cpp:[0-9]+: includes \"../../tools/sim/x.h\": a \"..\" include"
    "main.cpp|#include \"tools/sim/record.h\"|src/main.cpp:[0-9]+: includes \"tools/sim/record.h\": tools is no layer"
    "app/application.cpp|#include <tools/sim/record.h>|src/app/application.cpp:[0-9]+: includes <tools/sim/record.h>: tools/ stands above"
    "shell/form.cpp|#include \"form.h\"|src/shell/form.cpp:[0-9]+: includes \"form.h\": names no folder"
    "missions/waves.cpp|#include \"./waves.h\"|src/missions/waves.cpp:[0-9]+: includes \"./waves.h\": . is no layer")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(GET parts 2 expected)
  fresh_copy(${copy})
  file(APPEND ${copy}/${file} "${line}\n")
  run_check(${copy} rc text)
  if(rc EQUAL 0)
    message(FATAL_ERROR "'${line}' added to ${file} passed the check")
  endif()
  # CMake wraps a long message wherever the paths put the breaks.
  string(REGEX REPLACE "[ \t\n]+" " " text "${text}")
  if(NOT text MATCHES "${expected}")
    message(FATAL_ERROR "'${line}' in ${file}: the message does not name it:\n${text}")
  endif()
  message(STATUS "caught: ${line} in ${file}")
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
