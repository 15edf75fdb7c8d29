# The Debian package of the editor, made by CPack (scripts/package). Only the
# editor component goes in; the simulated unit is a tool for tests and demos.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^vela-editor \\(${PROJECT_VERSION}\\) ")
  message(WARNING "packaging/changelog has no entry for version ${PROJECT_VERSION} on top")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vela-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Qor)
set(CPACK_PACKAGE_CONTACT "VELA Editor developers <vela-editor@qor.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://qor.example/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "preset editor and librarian for the VELA rotary-speaker simulator")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_EDITOR_DESCRIPTION
    "VELA Editor talks to the VELA, a rotary-speaker simulator and multi-effect\n"
    "unit, over MIDI System Exclusive. It downloads the unit's bank of 32\n"
    "presets, edits the selected preset live, stores, initialises and reorders\n"
    "presets, and saves and loads presets and banks as .syx files.")
string(REPLACE ";" "" CPACK_DEBIAN_EDITOR_DESCRIPTION "${CPACK_DEBIAN_EDITOR_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL editor)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_EDITOR_PACKAGE_NAME vela-editor)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CPACK_PACKAGE_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
