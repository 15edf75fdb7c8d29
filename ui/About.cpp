// MainWindow's about pop-up: the about picture for five seconds.
#include "ui/MainWindow.h"
#include "ui/Resources.h"

#include <wx/splash.h>

namespace {
constexpr int kAboutTimeoutMs = 5000;
}

void MainWindow::OnAbout(wxCommandEvent&)
{
    // The splash window owns itself: it goes after its time-out, or at once on
    // a click or a key.
    new wxSplashScreen(vela::resources::AboutPicture(), wxSPLASH_CENTRE_ON_PARENT | wxSPLASH_TIMEOUT, kAboutTimeoutMs,
                       this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxSIMPLE_BORDER | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW);
}
