# wxWidgets and RtMidi: Debian's packages on Linux, the platform's own builds
# elsewhere (RtMidi's CMake package where it exists, pkg-config otherwise).
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
include(${wxWidgets_USE_FILE})

find_package(RtMidi CONFIG QUIET)
if(TARGET RtMidi::rtmidi)
  add_library(vela_rtmidi ALIAS RtMidi::rtmidi)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(RTMIDI REQUIRED IMPORTED_TARGET rtmidi)
  add_library(vela_rtmidi ALIAS PkgConfig::RTMIDI)
endif()
