// The editor started exactly as the program starts it, reporting once its
// window is up and idle; with --unit it then connects to the simulated unit
// as a user would (the ports checked in the MIDI menu, CONNECT pressed) and
// waits for the whole bank.
#include "StartupProbe.h"

#include "MainWindowProbe.h"
#include "app/StartupUi.h"
#include "ui/Ids.h"

#include <memory>

class EditorProbeApp : public wxApp {
public:
    bool OnInit() override
    {
        // The probe's own options, not the toolkit's parser's.
        const ProbeOptions options = ProbeOptions::Parse(argc, argv);
        UsePlatformConfigLayout();
        auto probe = std::make_shared<MainWindowProbe>(LaunchMainWindow());
        const std::string unit = options.unit;
        m_run = std::make_unique<ProbeRun>(
            options,
            [probe, unit] {
                if (!probe->ChoosePorts(unit + " Out:port", unit + " In:port"))
                    ProbeFail("the editor found no ports of " + unit);
                probe->Click(ID_CONNECT);
            },
            [probe] { return probe->connected() && probe->bank().full(); });
        Bind(wxEVT_IDLE, [this](wxIdleEvent&) { m_run->Idle(); });
        return true;
    }

    int OnExit() override
    {
        m_run.reset();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<ProbeRun> m_run;
};

wxIMPLEMENT_APP(EditorProbeApp);
