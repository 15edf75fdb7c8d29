// The editor started exactly as the program starts it, reporting once its
// window is up and idle.
#include "StartupProbe.h"

#include "app/StartupUi.h"

class EditorProbeApp : public wxApp {
public:
    bool OnInit() override
    {
        if (!wxApp::OnInit())
            return false;
        UsePlatformConfigLayout();
        LaunchMainWindow();
        Bind(wxEVT_IDLE, [](wxIdleEvent&) { ReportIdleAndQuit(); });
        return true;
    }
};

wxIMPLEMENT_APP(EditorProbeApp);
