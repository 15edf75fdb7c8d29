#pragma once

class MainWindow;

// Builds and shows the main window and runs the start-up checks: the
// missing-MIDI warning, the settings folder and Config.ini. Returns the
// window, which owns itself like every top-level window.
MainWindow* LaunchMainWindow();

// On Linux the settings folder follows the XDG layout ($XDG_CONFIG_HOME or
// ~/.config); elsewhere it is what the toolkit reports for the platform.
void UsePlatformConfigLayout();
