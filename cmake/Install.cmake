# `cmake --install build --prefix P` lays out an installed copy the
# GNUInstallDirs way: the program in bin/, its read-only data in
# share/velmora/, the desktop entry, metainfo, icons and man page where
# desktops and man look. The program finds its data relative to itself (see
# app/startup/data_locations.h), so a prefix can be moved.
set(VELMORA_RELEASE_DATE "2026-12-16")
set(VELMORA_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(VELMORA_DIST_BUILD_DIR ${CMAKE_BINARY_DIR}/dist)
set(VELMORA_MAN_DATADIR "${CMAKE_INSTALL_FULL_DATADIR}/velmora")

configure_file(${VELMORA_DIST_DIR}/velmora.desktop.in ${VELMORA_DIST_BUILD_DIR}/${VELMORA_APP_ID}.desktop @ONLY)
configure_file(${VELMORA_DIST_DIR}/velmora.metainfo.xml.in ${VELMORA_DIST_BUILD_DIR}/${VELMORA_APP_ID}.metainfo.xml @ONLY)
configure_file(${VELMORA_DIST_DIR}/velmora.6.in ${VELMORA_DIST_BUILD_DIR}/velmora.6 @ONLY)
configure_file(${VELMORA_DIST_DIR}/changelog.in ${VELMORA_DIST_BUILD_DIR}/changelog @ONLY)

# The man page and the changelog go compressed, as Debian keeps them.
set(VELMORA_COMPRESSED_DOCS)
foreach(doc velmora.6 changelog)
  add_custom_command(
    OUTPUT ${VELMORA_DIST_BUILD_DIR}/${doc}.gz
    COMMAND gzip -9nkf ${VELMORA_DIST_BUILD_DIR}/${doc}
    DEPENDS ${VELMORA_DIST_BUILD_DIR}/${doc}
    VERBATIM)
  list(APPEND VELMORA_COMPRESSED_DOCS ${VELMORA_DIST_BUILD_DIR}/${doc}.gz)
endforeach()
add_custom_target(velmora_dist_docs ALL DEPENDS ${VELMORA_COMPRESSED_DOCS})

if(TARGET velmora)
  install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The data: the pack, and the loose folders the pack does not hold.
install(FILES ${VELMORA_RUNTIME_DIR}/data/data.pk DESTINATION ${VELMORA_INSTALL_DATADIR}/data OPTIONAL)
install(DIRECTORY ${VELMORA_RUNTIME_DIR}/wav DESTINATION ${VELMORA_INSTALL_DATADIR} OPTIONAL)

install(FILES ${VELMORA_DIST_BUILD_DIR}/${VELMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELMORA_DIST_BUILD_DIR}/${VELMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${VELMORA_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons OPTIONAL)
install(FILES ${VELMORA_DIST_BUILD_DIR}/velmora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/CREDITS ${VELMORA_DIST_DIR}/copyright ${VELMORA_DIST_BUILD_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
