// The toolkit's floor: a bare frame with the same number and kinds of
// controls as the editor's window, its menu bar and status bar, and nothing
// else (no pictures decoded, no MIDI, no settings).
#include "StartupProbe.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

class BaselineApp : public wxApp {
public:
    bool OnInit() override
    {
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
        add(new wxListBox(frame, wxID_ANY, wxDefaultPosition, wxSize(150, 310), 0, nullptr, wxLB_ALWAYS_SB));
        for (int i = 0; i < 2; ++i)
            add(new wxCheckBox(frame, wxID_ANY, "Check"));
        add(new wxComboBox(frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY));
        add(new wxTextCtrl(frame, wxID_ANY, ""));
        for (int i = 0; i < 5; ++i)
            add(new wxSlider(frame, wxID_ANY, 50, 0, 127));
        for (int i = 0; i < 22; ++i) // 23 static texts in all, as in the editor
            add(new wxStaticText(frame, wxID_ANY, "Label"));
        for (int i = 0; i < 15; ++i)
            add(new wxOwnerDrawnComboBox(frame, wxID_ANY, "", wxDefaultPosition, wxSize(80, -1), 0, nullptr,
                                         wxCB_READONLY));
        add(new wxGauge(frame, wxID_ANY, 32));
        add(new wxHyperlinkCtrl(frame, wxID_ANY, "Link", "https://qor.example/"));
        frame->SetSizer(box);
        frame->Show();
        Bind(wxEVT_IDLE, [](wxIdleEvent&) { ReportIdleAndQuit(); });
        return true;
    }
};

wxIMPLEMENT_APP(BaselineApp);
