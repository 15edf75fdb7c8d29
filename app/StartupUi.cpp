#include "app/StartupUi.h"

#include "app/ConfigFile.h"
#include "app/Texts.h"
#include "ui/MainWindow.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

void UsePlatformConfigLayout()
{
#if defined(__UNIX__) && !defined(__APPLE__)
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
#endif
}

wxString HistoryFolder()
{
#if defined(__UNIX__) && !defined(__APPLE__)
    // The user's data, not settings: $XDG_DATA_HOME or ~/.local/share.
    wxString data;
    if (!wxGetEnv("XDG_DATA_HOME", &data) || data.empty())
        data = wxGetHomeDir() + "/.local/share";
#else
    const wxString data = wxStandardPaths::Get().GetUserConfigDir();
#endif
    return data + vela::kConfigFolder + "/history";
}

MainWindow* LaunchMainWindow(const wxString& startupFile)
{
    auto* window = new MainWindow(nullptr, wxID_ANY, MainWindow::kTitle, wxDefaultPosition, MainWindow::kSize,
                                  wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    window->Show();

    if (window->OutputPortCount() == 0 || window->InputPortCount() == 0)
        window->ShowError(vela::text::kNoMidiConnections);

    const wxString folder = wxStandardPaths::Get().GetUserConfigDir() + vela::kConfigFolder;
    window->SetConfigPath(folder + vela::kConfigFile);
    if (!wxFileName::DirExists(folder)) {
        // On a fresh account even ~/.config may be missing. A folder that
        // cannot be made is not worth a box of the toolkit's here: the
        // program says so itself when it first has to save the settings.
        wxLogNull quiet;
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    window->ReadConfig();
    window->SetHistoryFolder(HistoryFolder());
    // After the checks, so that the questions come in the order of a start
    // followed by File > Import SysEx.
    if (!startupFile.empty())
        window->CallAfter([window, startupFile] { window->ImportSysExFile(startupFile); });
    return window;
}
