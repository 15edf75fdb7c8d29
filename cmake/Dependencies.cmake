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

# ALSA's own library, only to quiet its messages while the back ends are
# probed at start-up (RtMidi already links it on Linux).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
endif()

# JACK's own library, only to notice that the JACK server the MIDI objects
# were made on has stopped (app/BackendWatchUi.cpp); optional.
find_package(PkgConfig REQUIRED)
pkg_check_modules(JACK QUIET IMPORTED_TARGET jack)
