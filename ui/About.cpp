// MainWindow's about pop-up: the about picture for five seconds.
#include "ui/MainWindow.h"
#include "ui/Resources.h"

#include <wx/splash.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {
constexpr int kAboutTimeoutMs = 5000;
}

void MainWindow::OnAbout(wxCommandEvent&)
{
    // The splash window owns itself: it goes after its time-out, or at once on
    // a click or a key.
    auto* splash = new wxSplashScreen(vela::resources::AboutPicture(), wxSPLASH_CENTRE_ON_PARENT | wxSPLASH_TIMEOUT,
                                      kAboutTimeoutMs, this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSIMPLE_BORDER | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW);
    // The box is only a picture; screen readers get its words instead.
    const wxString name = "About " + kTitle;
    NameForScreenReaders(splash, name);
    NameForScreenReaders(splash->GetSplashWindow(), name);
#ifdef __WXGTK__
    for (wxWindow* part : {static_cast<wxWindow*>(splash), static_cast<wxWindow*>(splash->GetSplashWindow())})
        atk_object_set_description(gtk_widget_get_accessible(part->GetHandle()), name.utf8_str());
#endif
}
