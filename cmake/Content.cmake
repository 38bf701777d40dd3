# The game's content, made at build time into the resources folder of gastrova:
#   art     SVG text from the family generators in tools/content, rendered to PNG
#   music   text scores -> MIDI -> FluidSynth -> Ogg Vorbis, looping tracks and stings
#   effects synthesised from the recipes in tools/content/sfx.py -> Ogg Vorbis
#   fonts   ".mvec" faces made from DejaVu by mvecfont
#   static  everything in the top-level assets/ folder, and the licences we ship
# Each picture, sound and font is its own build step, so only what changed is remade.
# Provides the target gastrova_content and GASTROVA_RESOURCES_DIR.

set(GASTROVA_RESOURCES_DIR ${QUILLON_SHARE_DIR}/gastrova)
set(GASTROVA_CONTENT_LIST ${CMAKE_BINARY_DIR}/content/content-files.txt)
set(_assets ${GASTROVA_RESOURCES_DIR}/assets)
set(_work ${CMAKE_BINARY_DIR}/content)
set(_tools ${PROJECT_SOURCE_DIR}/tools/content)

find_package(Python3 COMPONENTS Interpreter)
find_program(GASTROVA_RSVG rsvg-convert)
find_program(GASTROVA_FLUIDSYNTH fluidsynth)
find_program(GASTROVA_OGGENC oggenc)
set(GASTROVA_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH
    "General MIDI soundfont the music is rendered with")

set(_missing)
foreach(_tool Python3_EXECUTABLE GASTROVA_RSVG GASTROVA_FLUIDSYNTH GASTROVA_OGGENC)
  if(NOT ${_tool})
    list(APPEND _missing ${_tool})
  endif()
endforeach()
if(NOT EXISTS ${GASTROVA_SOUNDFONT})
  list(APPEND _missing GASTROVA_SOUNDFONT)
endif()
if(NOT TARGET mvecfont)
  list(APPEND _missing mvecfont)
endif()
if(_missing)
  # The framework still builds; the game's content tests skip without their list.
  message(WARNING "Game content cannot be built without ${_missing}; run tools/deps.sh")
  add_custom_target(gastrova_content
    COMMAND ${CMAKE_COMMAND} -E echo "content tools missing (${_missing}): run tools/deps.sh")
  file(REMOVE ${GASTROVA_CONTENT_LIST})
  return()
endif()

# The generators decide what exists, so editing one of them configures anew.
file(GLOB _generator_sources CONFIGURE_DEPENDS ${_tools}/*.py ${_tools}/families/*.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_generator_sources})
set(_outputs)

# --- art -------------------------------------------------------------------------------

function(gastrova_art_family family)
  cmake_parse_arguments(PARSE_ARGV 1 ART "" "" "SOURCES;PICTURES;ANIMATIONS")
  # A family with nothing left to draw (the stand-ins, once every name has its art).
  if(NOT ART_PICTURES)
    return()
  endif()
  set(_svgs)
  set(_descriptions)
  foreach(_name IN LISTS ART_PICTURES)
    list(APPEND _svgs ${_work}/art/${_name}.svg)
  endforeach()
  foreach(_name IN LISTS ART_ANIMATIONS)
    list(APPEND _descriptions ${_assets}/${_name}.xml)
  endforeach()
  set(_byproducts)
  if(family STREQUAL "standins")
    set(_byproducts BYPRODUCTS ${_work}/stand-ins.txt)
  endif()
  # Writes only the files whose text changed; the renders below follow those alone.
  add_custom_command(OUTPUT ${_svgs} ${_descriptions}
    COMMAND ${Python3_EXECUTABLE} ${_tools}/art.py build ${family} ${_work}/art ${_assets}
    ${_byproducts}
    DEPENDS ${ART_SOURCES}
    COMMENT "Drawing the ${family} art"
    VERBATIM)
  set(_pngs)
  foreach(_name IN LISTS ART_PICTURES)
    add_custom_command(OUTPUT ${_assets}/${_name}.png
      COMMAND ${GASTROVA_RSVG} -o ${_assets}/${_name}.png ${_work}/art/${_name}.svg
      DEPENDS ${_work}/art/${_name}.svg
      VERBATIM)
    list(APPEND _pngs ${_assets}/${_name}.png)
  endforeach()
  set(_outputs ${_outputs} ${_pngs} ${_descriptions} PARENT_SCOPE)
endfunction()

execute_process(
  COMMAND ${Python3_EXECUTABLE} ${_tools}/art.py manifest ${_work}/art-manifest.cmake
  RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "tools/content/art.py could not list the game's art")
endif()
include(${_work}/art-manifest.cmake)

# --- music and effects -------------------------------------------------------------------

execute_process(COMMAND ${Python3_EXECUTABLE} ${_tools}/music.py list
  OUTPUT_VARIABLE _tracks RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "tools/content/music.py could not list the music")
endif()
string(REPLACE "\n" ";" _tracks "${_tracks}")
foreach(_line IN LISTS _tracks)
  if(_line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" _pair "${_line}")
  list(GET _pair 0 _score)
  list(GET _pair 1 _ogg)
  add_custom_command(OUTPUT ${_assets}/${_ogg}
    COMMAND ${Python3_EXECUTABLE} ${_tools}/music.py ${_tools}/scores/${_score}
            ${_assets}/${_ogg} ${_work}/music
            --fluidsynth ${GASTROVA_FLUIDSYNTH} --soundfont ${GASTROVA_SOUNDFONT}
            --oggenc ${GASTROVA_OGGENC}
    DEPENDS ${_tools}/scores/${_score} ${_tools}/music.py ${_tools}/midi.py
    COMMENT "Rendering the music ${_ogg}"
    VERBATIM)
  list(APPEND _outputs ${_assets}/${_ogg})
endforeach()

execute_process(COMMAND ${Python3_EXECUTABLE} ${_tools}/sfx.py list
  OUTPUT_VARIABLE _effects RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "tools/content/sfx.py could not list the effects")
endif()
string(REPLACE "\n" ";" _effects "${_effects}")
foreach(_ogg IN LISTS _effects)
  if(_ogg STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "\\.ogg$" ".wav" _wav ${_work}/sfx/${_ogg})
  get_filename_component(_dir ${_assets}/${_ogg} DIRECTORY)
  # The synthesiser leaves an unchanged WAV alone, so only changed effects are encoded.
  add_custom_command(OUTPUT ${_wav}
    COMMAND ${Python3_EXECUTABLE} ${_tools}/sfx.py ${_ogg} ${_wav}
    DEPENDS ${_tools}/sfx.py
    VERBATIM)
  add_custom_command(OUTPUT ${_assets}/${_ogg}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND ${GASTROVA_OGGENC} -Q -q 4 -o ${_assets}/${_ogg} ${_wav}
    DEPENDS ${_wav}
    VERBATIM)
  list(APPEND _outputs ${_assets}/${_ogg})
endforeach()

# --- fonts -------------------------------------------------------------------------------

set(_dejavu /usr/share/fonts/truetype/dejavu)
# The font the scripts name, the DejaVu face it is made from, and mvecfont options.
function(gastrova_font mvec face)
  add_custom_command(OUTPUT ${_assets}/fonts/${mvec}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_assets}/fonts
    COMMAND mvecfont ${ARGN} ${_dejavu}/${face} ${_assets}/fonts/${mvec}
    DEPENDS mvecfont ${_dejavu}/${face}
    COMMENT "Making the font fonts/${mvec}"
    VERBATIM)
  set(_outputs ${_outputs} ${_assets}/fonts/${mvec} PARENT_SCOPE)
endfunction()
gastrova_font(default.mvec DejaVuSans.ttf
  --codes 32-126,160-591,880-1327,8192-8303,8352-8399,8448-8579 --skip-missing)
gastrova_font(arial.mvec DejaVuSans.ttf)
gastrova_font(vagrounded.mvec DejaVuSans-Bold.ttf)

# --- licences of what we ship ------------------------------------------------------------

set(_licences
  "/usr/share/doc/fonts-dejavu-core/copyright|fonts/LICENSE-DejaVu.txt"
  "/usr/share/doc/timgm6mb-soundfont/copyright|audio/music/LICENSE-TimGM6mb.txt")
foreach(_licence IN LISTS _licences)
  string(REPLACE "|" ";" _parts "${_licence}")
  list(GET _parts 0 _from)
  list(GET _parts 1 _to)
  add_custom_command(OUTPUT ${_assets}/${_to}
    COMMAND ${CMAKE_COMMAND} -E copy ${_from} ${_assets}/${_to}
    DEPENDS ${_from}
    VERBATIM)
  list(APPEND _outputs ${_assets}/${_to})
endforeach()

# --- the target, the static files and the install rule -----------------------------------

# Part of every build: the program and the game tests need it.
add_custom_target(gastrova_content ALL DEPENDS ${_outputs})
quillon_resources(gastrova_content gastrova ${PROJECT_SOURCE_DIR}/assets)
if(TARGET gastrova)
  add_dependencies(gastrova gastrova_content)
endif()
install(DIRECTORY ${GASTROVA_RESOURCES_DIR}/ DESTINATION share/gastrova)

# Every file the content step promises, relative to the resources folder, for the tests.
file(GLOB_RECURSE _static RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/assets/*)
set(_promised ${_static})
foreach(_file IN LISTS _outputs)
  file(RELATIVE_PATH _rel ${GASTROVA_RESOURCES_DIR} ${_file})
  list(APPEND _promised ${_rel})
endforeach()
list(SORT _promised)
list(JOIN _promised "\n" _promised)
file(WRITE ${GASTROVA_CONTENT_LIST}.new "${_promised}\n")
file(COPY_FILE ${GASTROVA_CONTENT_LIST}.new ${GASTROVA_CONTENT_LIST} ONLY_IF_DIFFERENT)
