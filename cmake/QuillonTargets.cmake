# Helpers shared by the CMakeLists of the tree.

# Every *_test.cpp in DIR becomes one GoogleTest program linked to LIBS.
# Tests run with the headless SDL drivers so GL and audio tests need no display.
function(quillon_add_tests dir)
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(_src IN LISTS _tests)
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${_name} ${_src})
    target_link_libraries(${_name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
    target_compile_definitions(${_name} PRIVATE
      QUILLON_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QUILLON_FIXTURE_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    gtest_discover_tests(${_name}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT
        "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endfunction()
