# kivo_vector_sources(<target> <set> <source>...)
# Adds sources to <target> that are compiled for one instruction set: SSE2,
# SSSE3, AVX2 or AVX512 (foundation, byte and word instructions and byte
# permutes). The rest of the target stays on the baseline; code in these
# files runs only where kivo/processing/detail/CpuFeatures.h finds the set, and they
# share only the always-inlined steps of kivo/processing/detail/Vectors_<set>.h.
function(kivo_vector_sources target set)
  set(options_SSE2 -msse2)
  set(options_SSSE3 -mssse3)
  set(options_AVX2 -mavx2)
  set(options_AVX512 -mavx2 -mavx512f -mavx512bw -mavx512vbmi)
  if(NOT DEFINED options_${set})
    message(FATAL_ERROR "kivo_vector_sources: unknown instruction set ${set}")
  endif()
  set(options ${options_${set}})
  if(WIN32 AND set MATCHES "^AVX")
    # The Windows compilers cannot align 32- and 64-byte stack slots;
    # unaligned moves are as fast on aligned data and safe on the rest.
    list(APPEND options -Wa,-muse-unaligned-vector-move)
  endif()
  target_sources(${target} PRIVATE ${ARGN})
  # For the check that these files define no weak symbol (tests/cmake/).
  get_property(targets GLOBAL PROPERTY KIVO_VECTOR_TARGETS)
  if(NOT target IN_LIST targets)
    set_property(GLOBAL APPEND PROPERTY KIVO_VECTOR_TARGETS ${target})
  endif()
  # The processor test and the vector steps, with the plug-in's contract.
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:kivo_plugin_contract,INTERFACE_INCLUDE_DIRECTORIES>)
  set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${options})
endfunction()
