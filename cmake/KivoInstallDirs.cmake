# Folders of the installed tree, below its prefix. Libraries go to the
# multiarch folder (lib/x86_64-linux-gnu) on systems that have one, as the
# Debian packages need them and pkg-config's cross-compilation wrappers look
# for them; GNUInstallDirs alone picks it only for the prefix /usr.
if(NOT WIN32 AND CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR})
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)

# The loader looks for the plug-in in the program's own folder, and the demo
# opens "tool_scene.bmp" from its working directory, so programs, plug-in,
# scene and licence notes share one folder: on Windows the top of the tree,
# where a person who unpacks the ZIP sees the demo at once; elsewhere a folder
# of the toolkit's own under libexec/ (bin/ reaches it through links).
if(WIN32)
  set(KIVO_INSTALL_PROGRAMDIR .)
else()
  set(KIVO_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/kivo)
endif()
# Data that no program opens by a relative name (the workbench's sample).
if(WIN32)
  set(KIVO_INSTALL_SAMPLEDIR .)
else()
  set(KIVO_INSTALL_SAMPLEDIR ${CMAKE_INSTALL_DATADIR}/kivo)
endif()
set(KIVO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kivo)
set(KIVO_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# The pkg-config files find the tree they sit in, so an installed tree can move.
file(RELATIVE_PATH KIVO_PKGCONFIG_TO_PREFIX /prefix/${KIVO_INSTALL_PKGCONFIGDIR} /prefix)
string(REGEX REPLACE "/$" "" KIVO_PKGCONFIG_TO_PREFIX "${KIVO_PKGCONFIG_TO_PREFIX}")
