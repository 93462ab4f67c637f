# Run by CPack on the staged packages, one folder per component, before they are packed.
set(_staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})

# Debian keeps a game's program in /usr/games. From there the game finds its data as from bin/,
# at ../share/irventa, and the menu entry follows the program. The tools are no games: they
# stay in /usr/bin.
set(_usr ${_staged}/irventa/usr)
file(MAKE_DIRECTORY ${_usr}/games)
file(RENAME ${_usr}/bin/irventa ${_usr}/games/irventa)
file(REMOVE_RECURSE ${_usr}/bin)  # empty now
file(GLOB _entries ${_usr}/share/applications/*.desktop)
foreach(_entry ${_entries})
  file(READ ${_entry} _text)
  string(REPLACE "=/usr/bin/irventa\n" "=/usr/games/irventa\n" _text "${_text}")
  file(WRITE ${_entry} "${_text}")
endforeach()

# The programs without the compiler's notes, as Debian strips them (CPack strips the rest).
file(GLOB _programs ${_usr}/games/* ${_staged}/irventa-tools/usr/bin/*)
foreach(_program ${_programs})
  execute_process(COMMAND ${CPACK_IRVENTA_STRIP} --remove-section=.comment ${_program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Two packings of one commit give the same bytes: every staged file and folder takes the time
# of the commit (SOURCE_DATE_EPOCH, when the packer sets none), never the build's.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${CPACK_IRVENTA_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE _commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _git_failed ERROR_QUIET)
  if(_git_failed OR NOT _commit_time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "The packages take their files' time from the commit, and git cannot "
                        "tell it here; set SOURCE_DATE_EPOCH to the sources' time instead.")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${_commit_time})
endif()
execute_process(COMMAND find ${_staged} -newermt @$ENV{SOURCE_DATE_EPOCH}
                        -exec touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} {} +
                RESULT_VARIABLE _touch_failed)
if(_touch_failed)
  message(FATAL_ERROR "The staged files' times could not be set")
endif()
