#pragma once

#include <wx/string.h>

class MainWindow;

// Builds and shows the main window and runs the start-up checks: the
// missing-MIDI warning, the settings folder and Config.ini. Then, once the
// event loop runs, imports `startupFile` (the file named on the command
// line) with the questions of File > Import SysEx. Returns the window, which
// owns itself like every top-level window.
MainWindow* LaunchMainWindow(const wxString& startupFile = wxEmptyString);

// Where banks are kept before they are replaced: "Qor VELA Editor/history"
// under the user's data folder ($XDG_DATA_HOME or ~/.local/share on Linux,
// the application-data folder elsewhere).
wxString HistoryFolder();

// On Linux the settings folder follows the XDG layout ($XDG_CONFIG_HOME or
// ~/.config); elsewhere it is what the toolkit reports for the platform.
void UsePlatformConfigLayout();
