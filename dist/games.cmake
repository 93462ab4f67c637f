# Run by CPack on the staged package, before it is packed: Debian keeps a game's programs in
# /usr/games. From there the game and its tools find the data as from bin/, at
# ../share/irventa, and the menu entry follows the program.
set(_usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
file(MAKE_DIRECTORY ${_usr}/games)
foreach(program irventa irventa-sim irventa-dxg)
  file(RENAME ${_usr}/bin/${program} ${_usr}/games/${program})
endforeach()
# The tools went along: bin/ is empty now.
file(REMOVE_RECURSE ${_usr}/bin)
set(_entry ${_usr}/share/applications/irventa.desktop)
file(READ ${_entry} _text)
string(REPLACE "=/usr/bin/irventa\n" "=/usr/games/irventa\n" _text "${_text}")
file(WRITE ${_entry} "${_text}")
