#include "app/VelaEd.h"

#include "app/StartupUi.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/msgout.h>

#include <cstdio>
#include <cstring>

namespace {

const char* const kVersionSwitch = "version";

// The options beyond the toolkit's own (--help, --verbose): the toolkit's
// parser gets them in OnInitCmdLine, the usage printed without a display too.
void DescribeOwnOptions(wxCmdLineParser& parser)
{
    parser.AddSwitch(wxEmptyString, kVersionSwitch, "print the version and exit");
    parser.AddParam("FILE.syx", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
    parser.SetLogo(wxString("VELA Editor ") + VELA_EDITOR_VERSION +
                   ", preset editor and librarian for the VELA rotary-speaker simulator.\n"
                   "FILE.syx, a preset or a whole bank, is imported at start-up.");
}

#ifndef __WXMSW__
// --help and --version are answered before the toolkit opens the display, so
// that they work in a terminal without one (GTK refuses to start there).
// Everything else, also a wrong option, goes to the toolkit's parser.
bool AnsweredWithoutDisplay(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vela-editor %s\n", VELA_EDITOR_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            // The toolkit's application object does not exist yet, so its two
            // options are described here as it describes them.
            wxCmdLineParser parser(argc, argv);
            parser.AddSwitch("h", "help", "show this help message", wxCMD_LINE_OPTION_HELP);
            parser.AddSwitch(wxEmptyString, "verbose", "generate verbose log messages");
            DescribeOwnOptions(parser);
            std::fputs(parser.GetUsageString().utf8_str(), stdout);
            return true;
        }
    }
    return false;
}
#endif

} // namespace

#ifdef __WXMSW__
// Windows always has a display, and its entry point is the toolkit's WinMain.
wxIMPLEMENT_APP(VelaEd);
#else
wxIMPLEMENT_APP_NO_MAIN(VelaEd);

int main(int argc, char** argv)
{
    if (AnsweredWithoutDisplay(argc, argv))
        return 0;
    return wxEntry(argc, argv);
}
#endif

void VelaEd::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    DescribeOwnOptions(parser);
}

bool VelaEd::OnCmdLineParsed(wxCmdLineParser& parser)
{
    if (!wxApp::OnCmdLineParsed(parser))
        return false;
    if (parser.Found(kVersionSwitch)) {
        wxMessageOutput::Get()->Printf("vela-editor %s\n", VELA_EDITOR_VERSION);
        return false;
    }
    if (parser.GetParamCount() > 0) {
        // Absolute, so that a change of the working folder later (a file
        // chooser may make one) does not lose it.
        wxFileName file(parser.GetParam(0));
        file.MakeAbsolute();
        m_startupFile = file.GetFullPath();
    }
    return true;
}

bool VelaEd::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    UsePlatformConfigLayout();
    LaunchMainWindow(m_startupFile);
    return true;
}
