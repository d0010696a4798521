# CLI11, the command-line parser of the commands: a header-only library.
# Debian's package serves the Windows builds too, but its CMake package
# names /usr/include as its include folder, which would put the host's C
# headers before mingw-w64's. A Windows build copies only the parser's own
# headers into the build tree and uses that folder.
if(TARGET CLI11::CLI11)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(CLI11 CONFIG REQUIRED)
  return()
endif()
find_path(KIVO_CLI11_INCLUDE_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT KIVO_CLI11_INCLUDE_DIR)
  message(FATAL_ERROR "CLI11's headers (Debian's libcli11-dev) were not found in /usr/include")
endif()
set(kivo_cli11_copy ${CMAKE_BINARY_DIR}/cli11/include)
file(COPY ${KIVO_CLI11_INCLUDE_DIR}/CLI DESTINATION ${kivo_cli11_copy})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
# A system folder: the parser's own warnings are not the build's.
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${kivo_cli11_copy}
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${kivo_cli11_copy})
