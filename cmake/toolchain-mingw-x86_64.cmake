# Cross-compiles the 64-bit Windows build with mingw-w64; tests run under Wine.
set(KIVO_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
