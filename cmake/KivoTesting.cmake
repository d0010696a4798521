# GoogleTest: the system package natively; built from Debian's sources for the
# cross build, so that it is compiled with the same toolchain as the tests.
if(CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# Environment of every test of the Windows build: a quiet Wine in a prefix of
# the build's own that never asks to install Mono or Gecko.
if(CMAKE_CROSSCOMPILING)
  set(KIVO_TEST_ENVIRONMENT
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml=")
else()
  set(KIVO_TEST_ENVIRONMENT "")
endif()

# Under the sanitizers, what GTK, GLib and the drivers keep until the process
# ends is not reported as leaked.
set(KIVO_WINDOW_SYSTEM_LSAN_OPTIONS
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/gui/window-system-leaks.supp:print_suppressions=0")

# The tests' own headers, reached as "tests/<folder>/<header>".
file(MAKE_DIRECTORY ${KIVO_INCLUDE_ROOTS}/tests)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests ${KIVO_INCLUDE_ROOTS}/tests/tests SYMBOLIC)

# kivo_link_test_support(<target> <linked layers...>)
# Links the shared test support (tests/support/): every test gets the image
# and GoogleTest parts, a test of kivo_processing the plug-in table's part,
# and a Windows test the wait for its threads as it exits.
function(kivo_link_test_support target)
  target_link_libraries(${target} PRIVATE kivo_test_support)
  if(kivo_processing IN_LIST ARGN)
    target_link_libraries(${target} PRIVATE kivo_test_plugin_table)
  endif()
  if(WIN32)
    target_link_libraries(${target} PRIVATE kivo_test_starting_threads)
  endif()
endfunction()

# kivo_add_gtest(NAME name [NEEDS_DISPLAY] [PORTABLE] SOURCES files... LIBS targets...)
# Builds one test executable, linked with the layers it tests and the shared
# test support, and registers each of its cases with CTest. NEEDS_DISPLAY: the
# cases show windows and drive them with real input. Natively each case then
# runs on an Xvfb display of its own; the Windows builds' cases share the
# display of scripts/with-wine-display.sh and run one at a time.
# PORTABLE: the cases test only portable code whose 64-bit build behaves as
# the native one, so the 64-bit Windows run leaves them to the other
# configurations (label "portable", docs/ci.md).
function(kivo_add_gtest)
  cmake_parse_arguments(ARG "NEEDS_DISPLAY;PORTABLE" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  # Tests live apart from the demo, so that a plug-in installed beside the
  # demo is not picked up by tests of the toolkit's own code.
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main GTest::gmock ${ARG_LIBS})
  kivo_link_test_support(${ARG_NAME} ${ARG_LIBS})
  target_include_directories(${ARG_NAME} PRIVATE ${KIVO_INCLUDE_ROOTS}/tests)
  target_compile_definitions(${ARG_NAME} PRIVATE
    KIVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KIVO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  set(environment ${KIVO_TEST_ENVIRONMENT})
  set(serial FALSE)
  if(ARG_NEEDS_DISPLAY AND CMAKE_CROSSCOMPILING)
    set(serial TRUE)
  elseif(ARG_NEEDS_DISPLAY)
    set_target_properties(${ARG_NAME} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh)
    if(KIVO_SANITIZE)
      list(APPEND environment ${KIVO_WINDOW_SYSTEM_LSAN_OPTIONS})
      # The window systems' worker threads can crash the leak checker's own
      # tracer at exit; such a run, and only such a run, is repeated once.
      set_target_properties(${ARG_NAME} PROPERTIES CROSSCOMPILING_EMULATOR
        "${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh;${CMAKE_SOURCE_DIR}/scripts/rerun-after-leak-checker-crash.sh")
    endif()
  endif()
  set(labels "")
  if(ARG_PORTABLE)
    set(labels LABELS portable)
    set_property(GLOBAL APPEND PROPERTY KIVO_PORTABLE_TESTS ${ARG_NAME})
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600 RUN_SERIAL ${serial} ${labels})
endfunction()
