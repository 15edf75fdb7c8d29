// The toolkit's floor: a bare frame with the same number and kinds of
// controls as the editor's window, its menu bar and status bar, and nothing
// else (no pictures decoded, no settings). With --midi it also opens the
// MIDI objects the editor opens, the way the editor finds them (each
// compiled back end in turn, an output then an input object, the first
// with ports kept); with --unit it then opens one input and one output on
// the simulated unit, and drops whatever arrives.
#include "StartupProbe.h"

#include <RtMidi.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

#include <memory>

namespace {

void DropMessage(double, std::vector<unsigned char>*, void*) {}
void IgnoreError(RtMidiError::Type, const std::string&, void*) {}

struct Midi {
    std::unique_ptr<RtMidiOut> out;
    std::unique_ptr<RtMidiIn> in;

    void Discover()
    {
        std::vector<RtMidi::Api> apis;
        RtMidi::getCompiledApi(apis);
        for (RtMidi::Api api : apis) {
            try {
                // The editor's client names and input queue size.
                out = std::make_unique<RtMidiOut>(api, "RtMidi Output Client");
                out->setErrorCallback(&IgnoreError);
                in = std::make_unique<RtMidiIn>(api, "RtMidi Input Client", 100);
                in->setErrorCallback(&IgnoreError);
            } catch (const RtMidiError&) {
                out.reset();
                in.reset();
                continue;
            }
            if (out->getPortCount() > 0 && in->getPortCount() > 0)
                return;
        }
    }

    template <typename Object> static bool Open(Object* midi, const std::string& wanted, const char* portName)
    {
        if (!midi)
            return false;
        for (unsigned int i = 0; i < midi->getPortCount(); ++i)
            if (midi->getPortName(i).rfind(wanted, 0) == 0) {
                midi->openPort(i, portName);
                return midi->isPortOpen();
            }
        return false;
    }

    void Connect(const std::string& unit)
    {
        if (!Open(in.get(), unit + " Out:port", "RtMidi Input") || !Open(out.get(), unit + " In:port", "RtMidi Output"))
            ProbeFail("the floor found no ports of " + unit);
        in->ignoreTypes(false, false, false);
        in->setCallback(&DropMessage);
    }
};

} // namespace

class BaselineApp : public wxApp {
public:
    bool OnInit() override
    {
        const ProbeOptions options = ProbeOptions::Parse(argc, argv);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "baseline", wxDefaultPosition, wxSize(970, 520));
        frame->CreateStatusBar(1);
        auto* menus = new wxMenuBar();
        auto* file = new wxMenu();
        file->Append(wxID_ANY, "Import SysEx");
        auto* exportMenu = new wxMenu();
        exportMenu->Append(wxID_ANY, "Selected Preset");
        exportMenu->Append(wxID_ANY, "Whole Bank");
        file->AppendSubMenu(exportMenu, "Export");
        file->AppendSeparator();
        file->Append(wxID_ANY, "Quit");
        menus->Append(file, "File");
        auto* midi = new wxMenu();
        midi->AppendSubMenu(new wxMenu(), "Input port");
        midi->AppendSubMenu(new wxMenu(), "Output port");
        menus->Append(midi, "MIDI");
        auto* help = new wxMenu();
        help->Append(wxID_ANY, "About");
        menus->Append(help, "?");
        frame->SetMenuBar(menus);

        auto* box = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxWrapSizer(wxHORIZONTAL);
        box->Add(row, 1, wxEXPAND);
        auto add = [&](wxWindow* control) { row->Add(control, 0, wxALL, 5); };
        add(new wxStaticBitmap(frame, wxID_ANY, wxBitmap(680, 90)));
        for (int i = 0; i < 9; ++i)
            add(new wxButton(frame, wxID_ANY, "Button"));
        add(new wxStaticText(frame, wxID_ANY, ""));
        add(new wxStaticLine(frame));
        add(new wxStaticLine(frame));
        m_list = new wxListBox(frame, wxID_ANY, wxDefaultPosition, wxSize(150, 310), 0, nullptr, wxLB_ALWAYS_SB);
        add(m_list);
        for (int i = 0; i < 2; ++i)
            add(new wxCheckBox(frame, wxID_ANY, "Check"));
        add(new wxChoice(frame, wxID_ANY, wxDefaultPosition, wxSize(160, -1)));
        add(new wxTextCtrl(frame, wxID_ANY, ""));
        for (int i = 0; i < 5; ++i)
            add(new wxSlider(frame, wxID_ANY, 50, 0, 127));
        for (int i = 0; i < 22; ++i) // 23 static texts in all, as in the editor
            add(new wxStaticText(frame, wxID_ANY, "Label"));
        for (int i = 0; i < 15; ++i)
            add(new wxChoice(frame, wxID_ANY, wxDefaultPosition, wxSize(80, -1)));
        add(new wxGauge(frame, wxID_ANY, 32));
        add(new wxHyperlinkCtrl(frame, wxID_ANY, "Link", "https://qor.example/"));
        frame->SetSizer(box);
        frame->Show();
        if (options.midi)
            m_midi.Discover();
        const std::string unit = options.unit;
        // Connected, the list shows a bank's 32 lines as the editor's does.
        m_run = std::make_unique<ProbeRun>(
            options,
            [this, unit] {
                m_midi.Connect(unit);
                for (int slot = 0; slot < 32; ++slot)
                    m_list->Append(wxString::Format("Preset %02d   ", slot));
            },
            [] { return true; });
        Bind(wxEVT_IDLE, [this](wxIdleEvent&) { m_run->Idle(); });
        return true;
    }

    int OnExit() override
    {
        m_run.reset();
        return wxApp::OnExit();
    }

private:
    Midi m_midi;
    wxListBox* m_list = nullptr;
    std::unique_ptr<ProbeRun> m_run;
};

wxIMPLEMENT_APP(BaselineApp);
