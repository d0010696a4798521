# One library per layer. Each layer's headers are reached as
# "kivo/<folder>/<header>" through an include root of the layer's own in the
# build tree, which holds links to that folder's headers and nothing else. A
# target sees exactly the headers of the layers it links, so including a
# header of a layer it does not link fails to build. A layer's private
# headers sit in its detail/ subfolder and are reached as
# "kivo/<folder>/detail/<header>"; only the headers of the folder itself are
# ever installed.

set(KIVO_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# kivo_layer_headers(<root> <folder> [ONLY header...])
# Links the headers of <folder> (relative to the source tree, not its
# subfolders), or only the ones named, into the include root named <root>
# under ${KIVO_INCLUDE_ROOTS}.
function(kivo_layer_headers root folder)
  cmake_parse_arguments(ARG "" "" "ONLY" ${ARGN})
  set(target_dir ${KIVO_INCLUDE_ROOTS}/${root}/kivo/${folder})
  file(MAKE_DIRECTORY ${target_dir})
  if(ARG_ONLY)
    set(headers ${ARG_ONLY})
  else()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  endif()
  foreach(header IN LISTS headers)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder}/${header} ${target_dir}/${header} SYMBOLIC)
  endforeach()
endfunction()

# kivo_layer_include_root(<target> <scope> <folder>)
# Gives <target> the include root of the headers in <folder> and in its
# detail/ subfolder.
function(kivo_layer_include_root target scope folder)
  string(REPLACE "/" "_" root ${folder})
  kivo_layer_headers(${root} ${folder})
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/detail)
    kivo_layer_headers(${root} ${folder}/detail)
  endif()
  # The root is a build-tree path; installed targets find the same headers
  # under the install tree's include folder instead.
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${KIVO_INCLUDE_ROOTS}/${root}>)
endfunction()
