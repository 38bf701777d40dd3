# Helpers shared by the CMakeLists of the tree.

# Programs go to bin/ and their data to share/<program>/ in the build tree, as they do
# when installed, so a program finds its resources the same way in both.
set(QUILLON_PROGRAM_DIR ${CMAKE_BINARY_DIR}/bin)
set(QUILLON_SHARE_DIR ${CMAKE_BINARY_DIR}/share)

# Copies the source folder SOURCE into share/NAME/assets of the build tree whenever a
# file of it changes, before TARGET is built.
function(quillon_resources target name source)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${source}/*)
  set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_assets.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source} ${QUILLON_SHARE_DIR}/${name}/assets
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_files}
    COMMENT "Copying the ${name} assets"
    VERBATIM)
  add_custom_target(${name}_assets DEPENDS ${_stamp})
  add_dependencies(${target} ${name}_assets)
endfunction()

# Installs the program TARGET to bin/ and everything the build assembled in share/NAME
# (the copied sources and whatever is generated there) to share/NAME/ under the prefix,
# as the install component NAME. The program then finds its data from wherever it is
# installed, as it does in the build tree. One line per program, after its
# quillon_resources:
#   quillon_install_program(gastrova_program gastrova)
# bin/ and share/ are fixed, not GNUInstallDirs: the program looks for ../share/NAME.
function(quillon_install_program target name)
  install(TARGETS ${target} RUNTIME DESTINATION bin COMPONENT ${name})
  install(DIRECTORY ${QUILLON_SHARE_DIR}/${name}/ DESTINATION share/${name} COMPONENT ${name})
endfunction()

# Every *_test.cpp in DIR becomes one GoogleTest program linked to LIBS.
# Tests run with the headless SDL drivers so GL and audio tests need no display.
# QUILLON_TEST_TIMEOUT, when set by the caller, is the seconds each of the tests may take.
function(quillon_add_tests dir)
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(_src IN LISTS _tests)
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${_name} ${_src})
    target_link_libraries(${_name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
    target_compile_definitions(${_name} PRIVATE
      QUILLON_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QUILLON_FIXTURE_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    # The environment goes in through env(1): a list given to the ENVIRONMENT property of
    # discovered tests keeps only its first entry.
    set_target_properties(${_name} PROPERTIES CROSSCOMPILING_EMULATOR
      "env;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
    set(_properties)
    if(QUILLON_TEST_TIMEOUT)
      set(_properties PROPERTIES TIMEOUT ${QUILLON_TEST_TIMEOUT})
    endif()
    gtest_discover_tests(${_name}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      ${_properties})
  endforeach()
endfunction()

# Compiles the dialect script SOURCE (a path relative to the calling folder) at build
# time into a big-endian chunk with the dialect's compiler (qluac, which needs only the
# script engine) and adds it to the quillon library as
#   extern const unsigned char SYMBOL[];  extern const unsigned int SYMBOLSize;
set(QUILLON_EMBED_CHUNK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedChunk.cmake)
function(quillon_embed_chunk source symbol)
  get_filename_component(_name ${source} NAME)
  set(_chunk ${CMAKE_CURRENT_BINARY_DIR}/chunks/${_name}.luac)
  set(_cpp ${CMAKE_CURRENT_BINARY_DIR}/chunks/${symbol}.cpp)
  # Compiled from the calling folder so the chunk's source name is the relative path.
  add_custom_command(OUTPUT ${_chunk}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/chunks
    COMMAND qluac -b -o ${_chunk} ${source}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DEPENDS qluac ${CMAKE_CURRENT_SOURCE_DIR}/${source}
    COMMENT "Compiling script chunk ${source}"
    VERBATIM)
  add_custom_command(OUTPUT ${_cpp}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${_chunk} -DOUTPUT=${_cpp} -DSYMBOL=${symbol}
            -P ${QUILLON_EMBED_CHUNK_SCRIPT}
    DEPENDS ${_chunk} ${QUILLON_EMBED_CHUNK_SCRIPT}
    VERBATIM)
  target_sources(quillon PRIVATE ${_cpp})
endfunction()
