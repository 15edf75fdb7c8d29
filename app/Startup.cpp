/*
 * Sets the settings-folder layout and builds the main window, warns when either port list is
 * empty, then makes the settings folder if it is absent and reads Config.ini from it.
 */
#include "app/Startup.h"

#include "app/ConfigFile.h"
#include "app/Texts.h"
#include "ui/MainWindow.h"

#include <wx/filefn.h>
#include <wx/stdpaths.h>

void UsePlatformConfigLayout()
{
#if defined(__UNIX__) && !defined(__APPLE__)
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
#endif
}

MainWindow* LaunchMainWindow()
{
    auto* window = new MainWindow(nullptr, wxID_ANY, MainWindow::kTitle, wxDefaultPosition, MainWindow::kSize,
                                  wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    window->Show();

    // This check runs after Show, so the warning box comes up over a window that is already
    // visible.
    if (window->OutputPortCount() == 0 || window->InputPortCount() == 0)
        window->ShowError(vela::text::kNoMidiConnections);

    const wxString folder = wxStandardPaths::Get().GetUserConfigDir() + vela::kConfigFolder;
    window->SetConfigPath(folder + vela::kConfigFile);
    if (!wxDirExists(folder))
        wxMkdir(folder, wxS_DIR_DEFAULT);
    window->ReadConfig();
    return window;
}
