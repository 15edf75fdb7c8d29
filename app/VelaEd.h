#pragma once

#include <wx/app.h>

class VelaEd : public wxApp {
public:
    bool OnInit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    // The file named on the command line (`vela-editor FILE.syx`), as an
    // absolute path; empty when none was given.
    const wxString& StartupFile() const { return m_startupFile; }

private:
    wxString m_startupFile;
};

wxDECLARE_APP(VelaEd);
