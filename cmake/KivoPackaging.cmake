# Packages of the installed tree. Linux: two Debian packages, kivo (the
# programs, the plug-in, the scene) and kivo-dev (headers, static libraries,
# CMake and pkg-config files), so that people who run the commands get no
# headers and people who build on the toolkit get no programs and none of
# the libraries the programs load. Windows: a ZIP of the programs' folder.

set(CPACK_PACKAGE_NAME kivo)
set(CPACK_PACKAGE_VENDOR "Kivo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Small vision toolkit with an interactive binarization demo")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(KIVO_PACKAGE_MAINTAINER "Kivo developers <kivo@example.org>" CACHE STRING "Maintainer named in the Debian packages")
set(CPACK_PACKAGE_CONTACT ${KIVO_PACKAGE_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_COMPONENT_RUNTIME_DISPLAY_NAME "Programs")
set(CPACK_COMPONENT_DEVELOPMENT_DISPLAY_NAME "Development files")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  # The user's archive holds the programs' folder only, in a folder named
  # after the archive.
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_COMPONENTS_ALL Runtime)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(KIVO_PACKAGE_PLATFORM win32)
  else()
    set(KIVO_PACKAGE_PLATFORM win64)
  endif()
  set(CPACK_PACKAGE_FILE_NAME Kivo-${PROJECT_VERSION}-${KIVO_PACKAGE_PLATFORM})
  set(CPACK_ARCHIVE_RUNTIME_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME kivo)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME kivo-dev)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  # The programs' dependencies are read from their ELF files by
  # dpkg-shlibdeps; the static libraries need the development packages of the
  # libraries they link, found from the pkg-config files they require.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The workbench's live sources load GStreamer elements at run time, which
  # no ELF file names: the conversion and the sink it appends to every
  # pipeline and the decoder of video files (plugins-base), and the cameras
  # and the usual containers (plugins-good), without which pictures still
  # work.
  if(TARGET kivo-workbench AND TARGET kivo_capture_gstreamer)
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS gstreamer1.0-plugins-base)
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS gstreamer1.0-plugins-good)
  endif()
  list(JOIN KIVO_DEV_PACKAGE_DEPENDS ", " CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS)
  # The extended descriptions; the synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY.
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Kivo is a small vision toolkit. This package holds the Binarize Demo
(kivo-demo), which binarizes a scene interactively with a threshold and a
morphological opening, the batch command kivo-binarize, which does the same
to image files, the threshold workbench kivo-workbench, which binarizes a
picture, a camera or a video interactively with every method and shows the
histogram, the optional performance plug-in that they load, and the demo's
scene with its licence notes.")
  set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Kivo is a small vision toolkit: an 8-bit image record with BMP, PGM and PPM
readers and writers, the image operations (colour conversion, threshold,
erosion, dilation), a frame-source interface and the window-system
contracts. This package holds what programs built on it need: the headers,
the static libraries, the CMake package (find_package(Kivo)) and the
pkg-config files.")
endif()

include(CPack)
