# Installation of the toolkit: public headers, layer libraries, the CMake
# package and the pkg-config files (component Development); the programs with
# the plug-in, the scene and its licence notes beside them (component
# Runtime). Included at the end of the top-level list file, so that every
# target exists: layers and programs that a configuration does not build are
# skipped.

include(CMakePackageConfigHelpers)
include(${CMAKE_SOURCE_DIR}/cmake/KivoInstallDirs.cmake)

set(KIVO_CONFIG_DEPENDENCIES "")
set(KIVO_DEV_PACKAGE_DEPENDS "")

# kivo_link_items(<target> <out>): what consumers of <target> link besides it,
# as listed for the installed tree (private links of a static library
# included, the LINK_ONLY wrapper removed).
function(kivo_link_items target out)
  get_target_property(items ${target} INTERFACE_LINK_LIBRARIES)
  set(result "")
  foreach(item IN LISTS items)
    if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(item ${CMAKE_MATCH_1})
    endif()
    if(item)
      list(APPEND result ${item})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# kivo_pkgconfig_dependency(<layer> <prefix> <module>): a pkg-config module
# that an installed layer needs, imported by the build as PkgConfig::<prefix>.
# Consumers of the CMake package import it the same way when they ask for
# that layer (KivoConfig.cmake.in), and the development
# package depends on the Debian package that ships the module's file.
function(kivo_pkgconfig_dependency layer prefix module)
  string(APPEND KIVO_CONFIG_DEPENDENCIES "kivo_layer_needs(${layer} ${prefix} ${module})\n")
  set(KIVO_CONFIG_DEPENDENCIES "${KIVO_CONFIG_DEPENDENCIES}" PARENT_SCOPE)
  find_program(KIVO_DPKG_QUERY dpkg-query)
  if(NOT WIN32 AND KIVO_DPKG_QUERY)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --variable=pcfiledir ${module}
      OUTPUT_VARIABLE pc_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${KIVO_DPKG_QUERY} --search ${pc_dir}/${module}.pc
      OUTPUT_VARIABLE owner RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(status EQUAL 0 AND owner MATCHES "^([^:,]+)")
      list(APPEND KIVO_DEV_PACKAGE_DEPENDS ${CMAKE_MATCH_1})
      set(KIVO_DEV_PACKAGE_DEPENDS "${KIVO_DEV_PACKAGE_DEPENDS}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# kivo_install_layer(<target> <name> [FOLDER <folder> HEADERS <header>...])
# Installs a layer library as Kivo::<name> with its public headers under
# include/kivo/<folder>/, and writes kivo-<name>.pc for it. The layers and
# system libraries it links become the file's Requires and Libs, and the
# package's dependencies. A layer comes after the layers it links.
macro(kivo_install_layer target name)
  cmake_parse_arguments(ARG "" "FOLDER" "HEADERS" ${ARGN})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  install(TARGETS ${target} EXPORT KivoTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  if(ARG_HEADERS)
    list(TRANSFORM ARG_HEADERS PREPEND ${CMAKE_SOURCE_DIR}/${ARG_FOLDER}/)
    install(FILES ${ARG_HEADERS}
      DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kivo/${ARG_FOLDER} COMPONENT Development)
  endif()

  set(KIVO_PC_NAME kivo-${name})
  set(KIVO_PC_REQUIRES "")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(KIVO_PC_LIBS "")
  else()
    set(KIVO_PC_LIBS "-L\${libdir} -l${target}")
  endif()
  kivo_link_items(${target} links)
  foreach(link IN LISTS links)
    if(link MATCHES "^PkgConfig::(.+)$")
      set(import_prefix ${CMAKE_MATCH_1})
      set(module "${${import_prefix}_MODULE_NAME}")
      if(NOT module)
        message(FATAL_ERROR "${target} links ${link}: import one pkg-config module per target")
      endif()
      list(APPEND KIVO_PC_REQUIRES ${module})
      kivo_pkgconfig_dependency(${name} ${import_prefix} ${module})
    elseif(link STREQUAL "Threads::Threads")
      string(APPEND KIVO_PC_LIBS " -pthread")
      string(APPEND KIVO_CONFIG_DEPENDENCIES "find_dependency(Threads)\n")
    elseif(TARGET ${link})
      get_target_property(link_name ${link} EXPORT_NAME)
      if(NOT link_name OR link MATCHES "::")
        message(FATAL_ERROR "${target} links ${link}, which the installed tree does not provide")
      endif()
      list(APPEND KIVO_PC_REQUIRES kivo-${link_name})
    else()
      string(APPEND KIVO_PC_LIBS " -l${link}")
    endif()
  endforeach()
  list(JOIN KIVO_PC_REQUIRES " " KIVO_PC_REQUIRES)
  set(KIVO_PC_DESCRIPTION "Kivo toolkit: the ${name} layer")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/kivo.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${KIVO_PC_NAME}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${KIVO_PC_NAME}.pc
    DESTINATION ${KIVO_INSTALL_PKGCONFIGDIR} COMPONENT Development)
  list(APPEND KIVO_INSTALLED_LAYERS ${name})
endmacro()

# The public headers: the image record and its writers, the codecs, the operations, the
# capture interface and the window-system contracts. Readers' internals, the
# operations' helpers and the plug-in's calling contract stay private, and so
# do the window systems' own headers: programs reach a window system through
# the factories that the contracts declare.
set(KIVO_INSTALLED_LAYERS "")
kivo_install_layer(kivo_image image FOLDER image HEADERS RasterImage.h SaveToFile.h MessageSink.h)
kivo_install_layer(kivo_processing processing FOLDER processing HEADERS ImageProcessor.h BinarizePipeline.h BinarizeStream.h
  BinaryCleanup.h AutomaticLevels.h GreyHistogram.h LocalThresholds.h)
if(TARGET kivo_codecs)
  kivo_install_layer(kivo_codecs codecs FOLDER codecs HEADERS ImageCodecs.h RowStreams.h)
endif()
kivo_install_layer(kivo_capture capture FOLDER capture HEADERS VideoCaptureInterface.h BitmapCapture.h)
kivo_install_layer(kivo_gui gui FOLDER gui HEADERS
  ApplicationHandlerInterface.h MainWindowEventInterface.h MainWindowInterface.h WidgetHandle.h)
if(TARGET kivo_win32)
  kivo_install_layer(kivo_win32 win32)
endif()
if(TARGET kivo_gtk)
  kivo_install_layer(kivo_gtk gtk)
endif()

# kivo.pc: the portable toolkit in one name.
set(KIVO_PC_NAME kivo)
set(KIVO_PC_DESCRIPTION "Kivo toolkit: image record, operations and frame capture")
set(KIVO_PC_REQUIRES "kivo-capture kivo-processing kivo-image")
set(KIVO_PC_LIBS "")
configure_file(${CMAKE_SOURCE_DIR}/cmake/kivo.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/kivo.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/kivo.pc DESTINATION ${KIVO_INSTALL_PKGCONFIGDIR} COMPONENT Development)

install(EXPORT KivoTargets NAMESPACE Kivo:: DESTINATION ${KIVO_INSTALL_CMAKEDIR} COMPONENT Development)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/KivoConfig.cmake.in
  ${CMAKE_BINARY_DIR}/cmake-package/KivoConfig.cmake
  INSTALL_DESTINATION ${KIVO_INSTALL_CMAKEDIR})
# Static libraries of one word size: the version file also refuses a tree
# built for the other.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake-package/KivoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake-package/KivoConfig.cmake ${CMAKE_BINARY_DIR}/cmake-package/KivoConfigVersion.cmake
  DESTINATION ${KIVO_INSTALL_CMAKEDIR} COMPONENT Development)

# Programs, with the plug-in, the scene and its licence notes beside them.
foreach(program BinarizeDemo kivo-binarize kivo-eval kivo-workbench)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${KIVO_INSTALL_PROGRAMDIR} COMPONENT Runtime)
  endif()
endforeach()
# The import library of the Windows DLL is of no use to a program that loads
# the plug-in by name, so no install or package includes it.
install(TARGETS KivoPerformanceLib
  RUNTIME DESTINATION ${KIVO_INSTALL_PROGRAMDIR} COMPONENT Runtime
  LIBRARY DESTINATION ${KIVO_INSTALL_PROGRAMDIR} COMPONENT Runtime
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT PluginImportLibrary EXCLUDE_FROM_ALL)
install(FILES
  ${CMAKE_SOURCE_DIR}/data/tool_scene.bmp
  ${CMAKE_SOURCE_DIR}/data/tool_scene.bmp.LICENSE
  ${CMAKE_SOURCE_DIR}/data/LICENSE-Apache-2.0.txt
  ${CMAKE_SOURCE_DIR}/data/LICENSE-BSD-3-Clause-OpenCV.txt
  DESTINATION ${KIVO_INSTALL_PROGRAMDIR} COMPONENT Runtime)
# The workbench's sample picture is data like any other: in the toolkit's
# data folder on Linux, beside the programs in the Windows ZIP.
if(TARGET kivo-workbench)
  install(FILES ${CMAKE_SOURCE_DIR}/data/workbench_sample.pgm DESTINATION ${KIVO_INSTALL_SAMPLEDIR} COMPONENT Runtime)
endif()

# On Linux the commands are reached from bin/: the batch command, the
# evaluator and the workbench through links (the loader resolves them to the
# program's folder), the demo through a launcher that starts it in its
# folder, where its scene is.
if(NOT WIN32)
  file(RELATIVE_PATH KIVO_BIN_TO_PROGRAMS /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KIVO_INSTALL_PROGRAMDIR})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin-links)
  foreach(command kivo-binarize kivo-eval kivo-workbench)
    if(TARGET ${command})
      file(CREATE_LINK ${KIVO_BIN_TO_PROGRAMS}/${command} ${CMAKE_BINARY_DIR}/bin-links/${command} SYMBOLIC)
      install(FILES ${CMAKE_BINARY_DIR}/bin-links/${command} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
    endif()
  endforeach()
  if(TARGET BinarizeDemo)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/kivo-demo.sh.in ${CMAKE_BINARY_DIR}/bin-links/kivo-demo @ONLY)
    install(PROGRAMS ${CMAKE_BINARY_DIR}/bin-links/kivo-demo DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  endif()
endif()

if(NOT WIN32)
  include(${CMAKE_SOURCE_DIR}/cmake/KivoDebianFiles.cmake)
endif()
include(${CMAKE_SOURCE_DIR}/cmake/KivoPackaging.cmake)
