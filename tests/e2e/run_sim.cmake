# Runs one sim script on a fresh copy of the run directory and checks the tool's exit status.
# -DSIM=tool -DSCRIPT=file.sim -DRUN_DIR=dir -DWORK=scratch dir
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(item pics sounds tovek.cfg scor)
  if(EXISTS ${RUN_DIR}/${item})
    file(COPY ${RUN_DIR}/${item} DESTINATION ${WORK})
  endif()
endforeach()

set(_wanted 0)
file(STRINGS ${SCRIPT} _status_line REGEX "^# expected exit status: [0-9]+")
if(_status_line)
  string(REGEX REPLACE "^# expected exit status: ([0-9]+).*" "\\1" _wanted "${_status_line}")
endif()

# A script holding the line "# sim language: LANG" is played in that language (--lang).
set(_language)
file(STRINGS ${SCRIPT} _language_line REGEX "^# sim language: [a-z]+$")
if(_language_line)
  string(REGEX REPLACE "^# sim language: " "" _code "${_language_line}")
  set(_language --lang ${_code})
endif()

execute_process(COMMAND ${SIM} --trusted --seed 1 --workdir ${WORK} ${_language} ${SCRIPT}
                RESULT_VARIABLE _status)
file(REMOVE_RECURSE ${WORK})
if(NOT "${_status}" STREQUAL "${_wanted}")
  message(FATAL_ERROR "irventa-sim exited with ${_status}, expected ${_wanted}")
endif()
