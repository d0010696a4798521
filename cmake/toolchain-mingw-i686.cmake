# Cross-compiles the 32-bit Windows build with mingw-w64; tests run under Wine.
set(KIVO_MINGW_TRIPLE i686-w64-mingw32)
# SSE2 is the baseline of every x86 build: the vectoriser may use it, and
# floating point is done in SSE registers, as in the 64-bit builds, rather than
# at the x87 unit's extended precision.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
