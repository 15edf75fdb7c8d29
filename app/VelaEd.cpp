#include "app/VelaEd.h"

#include "app/Startup.h"

wxIMPLEMENT_APP(VelaEd);

bool VelaEd::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    UsePlatformConfigLayout();
    LaunchMainWindow();
    return true;
}
