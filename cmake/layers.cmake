# The program's layers: which module may include which. This is the one place that says it;
# the layering test (check_layers.cmake) reads these lines, and each module's libraries
# publish only that module's headers (slideshow_module_headers), so an include of a module
# the library does not link fails to compile as well.
#
# A module is a folder of src/ (src/backends/NAME and src/players/NAME are one each), of
# tools/, or bench/, fuzz/ and resources/. A module always includes its own headers; tests include any.
#
# slideshow_layer(MODULE MAY_INCLUDE ... ) then one reason per edge, in the same order.
set(SLIDESHOW_LAYER_MODULES "")
macro(slideshow_layer module)
  list(APPEND SLIDESHOW_LAYER_MODULES ${module})
  set(SLIDESHOW_LAYER_${module} ${ARGN})
endmacro()

# The bottom: the standard library only.
slideshow_layer(text)      # the text rule (UTF-8, else Windows-1252)
slideshow_layer(stream)    # Stream, memory stream, buffers, bit access
slideshow_layer(platform)  # the platform interface, in our own types

slideshow_layer(picture
  platform)  # a decoded picture becomes a platform image
slideshow_layer(mpeg
  stream)    # the decoder is a Stream and pulls its input from one
slideshow_layer(sound
  stream     # clips play through a chain of streams
  mpeg       # a clip is decoded MPEG audio
  platform)  # the wave player drives the platform's wave device
slideshow_layer(show
  picture    # a slide shows a decoded, scaled picture
  sound      # a slide owns its clip's wave player
  platform   # the show draws through the platform interface
  text)      # a folder's UTF-16 captions are converted to UTF-8
slideshow_layer(authoring
  show       # a new show is a package, its files taken by the folder rules
  picture    # pictures are decoded, fitted and encoded
  mpeg       # clips are checked by decoding them
  stream     # the decoder reads a clip from a memory stream
  text       # captions are checked for UTF-8
  platform)  # a folder's files are listed in the platform's type
slideshow_layer(settings
  show       # the dialog edits the show's settings
  platform)  # the dialog is a platform dialog
slideshow_layer(app
  settings   # the shell opens the settings dialog
  show       # the shell drives the show
  sound      # the shell forwards the sound commands
  platform)  # the shell handles the platform's window events

# The backends implement the platform interface; each reads the package its executable carries.
foreach(backend IN ITEMS qt win32 web)
  slideshow_layer(backends/${backend}
    platform   # the interface it implements
    show       # the carried package, its resource name and the button row's height
    picture    # the artwork's BMP and ICO files are decoded by the program's own code
    text)      # titles and captions are shown by the text rule
endforeach()
# The programs: a backend plus the app.
foreach(player IN ITEMS qt win32 web)
  slideshow_layer(players/${player}
    backends/${player}  # the backend the program runs on
    app                 # the program's logic
    show                # choosing the package to play
    platform)           # handing the backend to the app
endforeach()
# The web page saves the show it plays, made as create makes one.
list(APPEND SLIDESHOW_LAYER_players/web authoring)

# The Windows player's dialog resource is written at build time by a host program.
slideshow_layer(resources
  settings          # the dialog's template
  platform          # the control descriptions of the template
  backends/win32)   # the Win32 style numbers of each control (a header free of <windows.h>)

# The tools and the measurements use the core below the shell, never a backend or a program.
foreach(tool IN ITEMS tools/slideshow-pack tools/mpadec tools/default-show tools/make-artwork
                      bench fuzz)
  slideshow_layer(${tool}
    authoring  # pictures are fitted and checked as a new show stores them
    show       # packages are read, written and checked
    picture    # pictures are decoded, fitted and encoded
    sound      # clips are checked through the players' decoding chain
    mpeg       # clips are decoded and summarised
    stream     # decoded sound is read from streams
    text)      # titles and captions follow the players' text rule
endforeach()

# Publishes the headers of MODULE (a folder of src/) for TARGET and those linking it, and no
# other module's: the include root is a folder of the build tree that holds only a link to
# src/MODULE, so "MODULE/name.h" resolves and "OTHER/name.h" resolves only through a library
# of OTHER that TARGET links.
function(slideshow_module_headers target module)
  string(REPLACE "/" "-" root_name ${module})
  set(root ${CMAKE_BINARY_DIR}/module-headers/${root_name})
  set(link ${root}/${module})
  # Made at every configure, so that a tree whose sources moved points to the new place.
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${module} ${link} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
