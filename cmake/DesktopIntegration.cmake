# What a Linux desktop needs to offer the editor: the desktop entry, the icon
# at every hicolor size, the .syx file type, the AppStream metadata, the
# manual page, and the package's changelog and copyright. All of it is part
# of the editor component.
set(app_id org.example.VelaEditor)
set(res ${PROJECT_SOURCE_DIR}/resources)

install(FILES ${res}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT editor)
install(DIRECTORY ${res}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT editor)
install(FILES ${res}/${app_id}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${app_id}.xml COMPONENT editor)
install(FILES ${res}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT editor)

# The manual page and the changelog go compressed, without a time stamp, so
# that two builds of the same sources give the same package.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/vela-editor)
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/compressed)
  add_custom_command(
    OUTPUT ${gz}/vela-editor.1.gz ${gz}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gz}
    COMMAND ${CMAKE_COMMAND} -E copy ${res}/vela-editor.1 ${PROJECT_SOURCE_DIR}/packaging/changelog ${gz}
    COMMAND ${GZIP_PROGRAM} -9nf ${gz}/vela-editor.1 ${gz}/changelog
    DEPENDS ${res}/vela-editor.1 ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the manual page and the changelog"
    VERBATIM)
  add_custom_target(vela-editor-docs ALL DEPENDS ${gz}/vela-editor.1.gz ${gz}/changelog.gz)
  install(FILES ${gz}/vela-editor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT editor)
  install(FILES ${gz}/changelog.gz DESTINATION ${doc_dir} COMPONENT editor)
else()
  install(FILES ${res}/vela-editor.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT editor)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/changelog DESTINATION ${doc_dir} COMPONENT editor)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir} COMPONENT editor)
