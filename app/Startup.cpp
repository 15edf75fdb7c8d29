#include "app/Startup.h"

#include "app/ConfigFile.h"
#include "ui/MainWindow.h"

#include <wx/filefn.h>
#include <wx/stdpaths.h>

namespace {
const wxSize kWindowSize(970, 520);
}

void UsePlatformConfigLayout()
{
#if defined(__UNIX__) && !defined(__APPLE__)
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
#endif
}

MainWindow* LaunchMainWindow()
{
    auto* window = new MainWindow(nullptr, wxID_ANY, MainWindow::kTitle, wxDefaultPosition, kWindowSize,
                                  wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    window->Show();

    if (window->OutputPortCount() == 0 || window->InputPortCount() == 0)
        window->ShowError("It appears that this system lacks the required MIDI connections.\n"
                          "Please connect a MIDI interface with at least\n"
                          "one input and one output, then restart the application.");

    const wxString folder = wxStandardPaths::Get().GetUserConfigDir() + vela::kConfigFolder;
    window->SetConfigPath(folder + vela::kConfigFile);
    if (!wxDirExists(folder))
        wxMkdir(folder, wxS_DIR_DEFAULT);
    window->ReadConfig();
    return window;
}
