# The layers of the game, from the bottom up: each folder of src/ and the folders right below
# it that it uses. A folder's library links those and, through them, everything further down;
# an include of any other folder runs upwards (or sideways) and fails the layer check. Every
# include of the game's own files names them from src/ ("shell/form.h"): one without a folder,
# one that climbs with "..", and one of a folder that is no layer (tools/) fail it too.
set(IRVENTA_LAYERS
    "platform:"
    "world: platform"
    "presentation: world"
    "files: presentation"
    "sound: files"
    "combat: presentation sound"
    "missions: presentation sound"
    "menus: combat files missions"
    "shell: menus"
    "replay: shell"
    "app: shell replay"
    "main.cpp: app"
    "web: app")

# irventa_layer(ENTRY NAME_VAR BELOW_VAR): one entry split into its folder and the folders below.
macro(irventa_layer entry name_var below_var)
  string(REPLACE ":" ";" _parts "${entry}")
  list(GET _parts 0 ${name_var})
  list(LENGTH _parts _count)
  set(${below_var})
  if(_count GREATER 1)
    list(GET _parts 1 _below)
    string(STRIP "${_below}" _below)
    if(_below)
      string(REPLACE " " ";" ${below_var} "${_below}")
    endif()
  endif()
endmacro()
