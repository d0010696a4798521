# Cross-compiles the 32-bit Windows build with mingw-w64; tests run under Wine.
set(KIVO_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
