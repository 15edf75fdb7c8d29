// Runs the window tests from inside the toolkit's event loop, as the
// program itself runs: the tests start from the first idle moment, toolkit
// assertions become test failures, and every message box is answered by
// the test's dialog hook.
#include "GuiTest.h"

#include "app/StartupUi.h"

#include <wx/app.h>
#include <wx/image.h>

#include <cstdlib>

#ifdef __WXGTK__
#include <glib.h>
#endif

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << func << ": " << cond << " " << msg;
}

#ifdef __WXGTK__
// A GTK critical warning is a programming error in the window (a widget
// given less room than it needs, a call on a widget gone): it fails the test
// that caused it, or the run when no test was running.
int g_criticals = 0;

void FailOnCritical(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
{
    ++g_criticals;
    ADD_FAILURE() << (domain ? domain : "") << "-CRITICAL: " << message;
    g_log_default_handler(domain, level, message, nullptr);
}

void WatchForCriticals()
{
    for (const char* domain : {"Gtk", "Gdk", "GLib-GObject", "GLib", "Pango", "Atk"})
        g_log_set_handler(domain, G_LOG_LEVEL_CRITICAL, FailOnCritical, nullptr);
}
#endif

class TestApp : public wxApp {
public:
    bool OnInit() override
    {
        wxSetAssertHandler(FailOnAssert);
        wxInitAllImageHandlers();
        UsePlatformConfigLayout();
        gui::dialogs();
        CallAfter([this] {
            m_result = RUN_ALL_TESTS();
            ExitMainLoop();
        });
        return true;
    }
    int OnExit() override { return wxApp::OnExit(); }
    int result() const { return m_result; }

private:
    int m_result = 1;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Settings go to a private folder, never to the user's.
    const std::string home = std::filesystem::temp_directory_path() / ("vela-gui-home-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);

#ifdef __WXGTK__
    WatchForCriticals();
#endif
    auto* app = new TestApp();
    wxApp::SetInstance(app);
    int result = 1;
    if (wxEntryStart(argc, argv)) {
        if (wxTheApp->CallOnInit()) {
            wxTheApp->OnRun();
            result = app->result();
        }
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    std::error_code error;
    std::filesystem::remove_all(home, error);
#ifdef __WXGTK__
    if (g_criticals > 0) {
        std::fprintf(stderr, "%d GTK critical warning(s), at start-up, in a test or at exit\n", g_criticals);
        return 1;
    }
#endif
    return result;
}
