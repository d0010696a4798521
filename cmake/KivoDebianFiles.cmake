# What Debian users expect beside the programs (Linux only): a manual page
# for each command, bash completion for the batch command, a menu entry for
# the workbench, and in each package's documentation folder the copyright
# file and the changelog (compressed with gzip -9n: best compression, no
# time stamp). The sources are in debian/. Installed programs and libraries
# lose their .comment sections (compiler version strings) after stripping,
# and static libraries their debugging sections, as Debian strips them.

set(KIVO_DEBIAN_SOURCE ${CMAKE_SOURCE_DIR}/debian)
set(KIVO_DEBIAN_BUILD ${CMAKE_BINARY_DIR}/debian-files)
file(MAKE_DIRECTORY ${KIVO_DEBIAN_BUILD})

# kivo_gzip(<source> <name>): <name>.gz in the build folder, made at build time.
set(KIVO_GZIPPED "")
function(kivo_gzip source name)
  set(output ${KIVO_DEBIAN_BUILD}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9nc '${source}' > '${output}'"
    DEPENDS ${source} VERBATIM)
  set(KIVO_GZIPPED ${KIVO_GZIPPED} ${output} PARENT_SCOPE)
endfunction()

kivo_gzip(${KIVO_DEBIAN_SOURCE}/changelog changelog)
set(manual_pages "")
if(TARGET kivo-binarize)
  list(APPEND manual_pages kivo-binarize)
  install(FILES ${KIVO_DEBIAN_SOURCE}/kivo-binarize.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kivo-binarize COMPONENT Runtime)
endif()
if(TARGET BinarizeDemo)
  list(APPEND manual_pages kivo-demo)
endif()
if(TARGET kivo-eval)
  list(APPEND manual_pages kivo-eval)
endif()
# The workbench is a desktop program: a menu entry that also offers it for
# opening pictures.
if(TARGET kivo-workbench)
  list(APPEND manual_pages kivo-workbench)
  install(FILES ${KIVO_DEBIAN_SOURCE}/kivo-workbench.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
endif()
foreach(page IN LISTS manual_pages)
  kivo_gzip(${KIVO_DEBIAN_SOURCE}/${page}.1 ${page}.1)
  install(FILES ${KIVO_DEBIAN_BUILD}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
endforeach()
add_custom_target(kivo_debian_files ALL DEPENDS ${KIVO_GZIPPED})

foreach(package_component kivo:Runtime kivo-dev:Development)
  string(REPLACE ":" ";" pair ${package_component})
  list(GET pair 0 package)
  list(GET pair 1 component)
  install(FILES ${KIVO_DEBIAN_SOURCE}/copyright ${KIVO_DEBIAN_BUILD}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

# After the programs, the plug-in and the static libraries are installed
# (and stripped, for the packages): their .comment sections go. Only the
# files this installation wrote so far are looked at.
foreach(component Runtime Development)
  install(CODE "
    foreach(installed IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      set(file \"\$ENV{DESTDIR}\${installed}\")
      if(IS_SYMLINK \"\${file}\")
        continue()
      endif()
      file(READ \"\${file}\" magic LIMIT 8 HEX)
      if(magic MATCHES \"^7f454c46\")
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${file}\")
      elseif(magic STREQUAL \"213c617263683e0a\")
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-debug --remove-section=.comment \"\${file}\")
      endif()
    endforeach()" COMPONENT ${component})
endforeach()
