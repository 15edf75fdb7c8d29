#include "ui/MainWindow.h"

#include "app/BackendWatchUi.h"
#include "app/Texts.h"
#include "device/IncomingHoldUi.h"
#include "device/MidiErrorsUi.h"
#include "device/MidiInbox.h"
#include "model/Catalogue.h"
#include "ui/Ids.h"
#include "ui/Resources.h"
#include "ui/StatusLine.h"

#include <RtMidi.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

const wxString MainWindow::kTitle = vela::text::kTitle;
const wxSize MainWindow::kSize(970, 520);

namespace {

const wxSize kConnectionButtonSize(110, 30);
const wxSize kMoveButtonSize(80, 22);
const wxSize kBankButtonSize(110, 40);
const wxSize kListSize(150, 310);
const wxSize kCheckBoxSize(70, -1);
const wxSize kEffectChoiceSize(160, -1);
const wxSize kSliderSize(90, -1);
const wxSize kShortLabelSize(35, -1);
const wxSize kParamLabelSize(60, -1);
const wxSize kSettingLabelSize(100, -1);
const wxSize kSettingChoiceSize(80, -1);
const wxPoint kProgressPosition(160, 405);
const wxSize kProgressSize(790, -1);
const wxPoint kWebLinkPosition(887, 325);
const int kBorder = 5;
const int kUpperSeparatorHeight = 20;
const int kSliderStart = 50;

const char* const kWebSite = "https://qor.example/";
constexpr int kSmallestPointSize = 7;
const char* const kWidestCaption = "Freq. Mod. Amount:";

// The panel's own captions for the fifteen settings.
const char* const kSettingCaptions[vela::SettingCatalogue::kCount] = {
    "Horn Slow Speed:", "Horn Fast Speed:", "Bass Slow Speed:", "Bass Fast Speed:",   "Horn Ramp Up:",
    "Horn Ramp Down:",  "Bass Ramp Up:",    "Bass Ramp Down:",  "Freq. Mod. Amount:", "Crossover Cutoff:",
    "Horn Resonance:",  "Horn Timbre:",     "Reverb Length:",   "Reverb Tone:",       "Reverb Gain:",
};

// Settings per editor row: 4, 4, 4 and 3.
const int kSettingRows[][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, -1}};

} // namespace

wxBEGIN_EVENT_TABLE(MainWindow, wxFrame)
    EVT_TIMER(ID_CONNECT_TIMER, MainWindow::OnConnectTimer)
    EVT_BUTTON(ID_CONNECT, MainWindow::OnConnect)
    EVT_BUTTON(ID_DISCONNECT, MainWindow::OnDisconnect)
    EVT_BUTTON(ID_WRITE_PRESET, MainWindow::OnWritePreset)
    EVT_BUTTON(ID_INIT_PRESET, MainWindow::OnInitPreset)
    EVT_BUTTON(ID_UPLOAD_BANK, MainWindow::OnUploadBank)
    EVT_BUTTON(ID_DOWNLOAD_BANK, MainWindow::OnDownload)
    EVT_BUTTON(ID_DOWNLOAD_PRESET, MainWindow::OnDownload)
    EVT_BUTTON(ID_MOVE_UP, MainWindow::OnMovePreset)
    EVT_BUTTON(ID_MOVE_DOWN, MainWindow::OnMovePreset)
    EVT_MENU(ID_IMPORT_SYSEX, MainWindow::OnImportSysEx)
    EVT_MENU(ID_EXPORT_PRESET, MainWindow::OnExportSysEx)
    EVT_MENU(ID_EXPORT_BANK, MainWindow::OnExportSysEx)
    EVT_MENU(ID_ABOUT, MainWindow::OnAbout)
    EVT_MENU(ID_QUIT, MainWindow::OnQuit)
    EVT_LISTBOX(ID_PRESET_LIST, MainWindow::OnPresetSelected)
    EVT_CHECKBOX(ID_BYPASS, MainWindow::OnPresetControl)
    EVT_CHECKBOX(ID_OVERDRIVE, MainWindow::OnPresetControl)
    EVT_SLIDER(ID_GAIN, MainWindow::OnPresetControl)
    EVT_SLIDER(ID_LEVEL, MainWindow::OnPresetControl)
    EVT_SLIDER(ID_PARAM1, MainWindow::OnPresetControl)
    EVT_SLIDER(ID_PARAM2, MainWindow::OnPresetControl)
    EVT_SLIDER(ID_PARAM3, MainWindow::OnPresetControl)
    EVT_COMMAND_RANGE(ID_SETTING_BASE, ID_SETTING_BASE + vela::SettingCatalogue::kCount - 1, wxEVT_COMBOBOX,
                      MainWindow::OnSettingSelected)
    EVT_COMBOBOX(ID_EFFECT, MainWindow::OnEffectSelected)
    EVT_TEXT_MAXLEN(ID_PRESET_NAME, MainWindow::OnPresetNameMaxLength)
wxEND_EVENT_TABLE()

MainWindow::MainWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : wxFrame(parent, id, title, pos, size, style, name), m_connectTimer(this, ID_CONNECT_TIMER),
      // Thread events wake the GUI thread from RtMidi's; the paint-only yield
      // of an upload does not let them through.
      m_inbox(std::make_unique<vela::MidiInbox>(
          [this] { wxQueueEvent(this, new wxThreadEvent(wxEVT_THREAD, kIncomingWakeId)); })),
      m_midiErrors(std::make_unique<vela::MidiErrorSink>())
{
    SetSizeHints(kSize, kSize);
    SetBackgroundColour(wxColour(255, 255, 255));
    SetIcon(vela::resources::Icon());

    CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    SetStatus(kTitle);

    BuildMenus();
    FitFontToLayout();
    BuildControls();
    FillChoicesFromCatalogue();
    Bind(wxEVT_THREAD, &MainWindow::OnIncomingMessages, this, kIncomingWakeId);
    DiscoverPorts();
}

MainWindow::~MainWindow()
{
    m_connectTimer.Stop();
    Disconnect(); // says goodbye when connected and closes both ports
    // The input object goes before the inbox its callback writes to.
    m_midiOut.reset();
    m_midiIn.reset();
}

void MainWindow::BuildMenus()
{
    // Mnemonics and the usual accelerators; the labels read as before.
    m_fileMenu = new wxMenu();
    m_fileMenu->Append(ID_IMPORT_SYSEX, "&Import SysEx\tCtrl+O");
    m_exportMenu = new wxMenu();
    m_exportMenu->Append(ID_EXPORT_PRESET, "&Selected Preset");
    m_exportMenu->Append(ID_EXPORT_BANK, "&Whole Bank");
    m_fileMenu->AppendSubMenu(m_exportMenu, "E&xport");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(ID_QUIT, "&Quit\tCtrl+Q");

    m_midiMenu = new wxMenu();
    m_inputPortMenu = new wxMenu();
    m_outputPortMenu = new wxMenu();
    m_midiMenu->Append(ID_INPUT_PORT_MENU, "&Input port", m_inputPortMenu);
    m_midiMenu->Append(ID_OUTPUT_PORT_MENU, "&Output port", m_outputPortMenu);
    // The port lists follow the system: read again whenever the menu opens.
    Bind(wxEVT_MENU_OPEN, &MainWindow::OnMenuOpen, this);

    m_helpMenu = new wxMenu();
    m_helpMenu->Append(ID_ABOUT, "&About");

    auto* menuBar = new wxMenuBar();
    menuBar->Append(m_fileMenu, "&File");
    menuBar->Append(m_midiMenu, "&MIDI");
    menuBar->Append(m_helpMenu, "&?");
    SetMenuBar(menuBar);
}

void MainWindow::FitFontToLayout()
{
#ifndef __WXMSW__
    // The fixed sizes of the layout suit the compact Windows system font.
    // Where the desktop's font is larger (GTK's usual 10 or 11 points), use
    // a smaller one in this window, so that the widest setting caption fits
    // its label and nothing is clipped.
    wxFont font = GetFont();
    int width = 0;
    GetTextExtent(kWidestCaption, &width, nullptr, nullptr, nullptr, &font);
    while (width > kSettingLabelSize.x && font.GetPointSize() > kSmallestPointSize) {
        font.SetPointSize(font.GetPointSize() - 1);
        GetTextExtent(kWidestCaption, &width, nullptr, nullptr, nullptr, &font);
    }
    SetFont(font);
#endif
}

void MainWindow::BuildControls()
{
    const auto all5 = wxSizerFlags().Border(wxALL, kBorder);
    auto* mainBox = new wxBoxSizer(wxVERTICAL);

    // Top row: banner, and the connection buttons with the label under them.
    auto* topRow = new wxBoxSizer(wxHORIZONTAL);
    m_banner = new wxStaticBitmap(this, wxID_ANY, vela::resources::Banner());
    topRow->Add(m_banner, all5);
    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
    m_connectButton = new wxButton(this, ID_CONNECT, "CONNECT", wxDefaultPosition, kConnectionButtonSize);
    m_disconnectButton = new wxButton(this, ID_DISCONNECT, "DISCONNECT", wxDefaultPosition, kConnectionButtonSize);
    m_disconnectButton->Disable();
    buttonColumn->Add(m_connectButton, all5);
    buttonColumn->Add(m_disconnectButton, all5);
    rightColumn->Add(buttonColumn, wxSizerFlags(1).Align(wxALIGN_RIGHT));
    auto* labelRow = new wxBoxSizer(wxHORIZONTAL);
    m_connectionLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_connectionLabel->Wrap(-1);
    labelRow->Add(m_connectionLabel, all5);
    rightColumn->Add(labelRow, wxSizerFlags(0));
    topRow->Add(rightColumn, wxSizerFlags(1));
    mainBox->Add(topRow, wxSizerFlags(0).Expand());

    auto* upperSeparator = new wxBoxSizer(wxVERTICAL);
    upperSeparator->SetMinSize(wxSize(-1, kUpperSeparatorHeight));
    upperSeparator->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
                        wxSizerFlags(0).Expand().Border(wxALL, kBorder));
    mainBox->Add(upperSeparator, wxSizerFlags(0).Expand());

    // Work row: the preset list and the editor column.
    auto* workRow = new wxBoxSizer(wxHORIZONTAL);
    m_presetList =
        new wxListBox(this, ID_PRESET_LIST, wxDefaultPosition, kListSize, 0, nullptr, wxLB_SINGLE | wxLB_ALWAYS_SB);
    workRow->Add(m_presetList, wxSizerFlags(0));
    auto* editor = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    m_bypass = new wxCheckBox(this, ID_BYPASS, "Bypass", wxDefaultPosition, kCheckBoxSize);
    m_overdrive = new wxCheckBox(this, ID_OVERDRIVE, "Overdrive", wxDefaultPosition, kCheckBoxSize);
#ifdef __WXGTK__
    // A GTK check button narrower than its box and whole label fails an
    // assertion at every layout; widen it where the Windows width is short.
    for (wxCheckBox* box : {m_bypass, m_overdrive})
        box->SetMinSize(wxSize(std::max(kCheckBoxSize.x, box->GetBestSize().x), kCheckBoxSize.y));
#endif
    row1->Add(m_bypass, all5);
    row1->Add(m_overdrive, all5);
    row1->Add(new wxStaticText(this, wxID_ANY, "Effect Select: "), all5);
    m_effect = new wxComboBox(this, ID_EFFECT, wxEmptyString, wxDefaultPosition, kEffectChoiceSize, 0, nullptr,
                              wxCB_DROPDOWN | wxCB_READONLY);
    row1->Add(m_effect, all5);
    row1->Add(new wxStaticText(this, wxID_ANY, "Preset Name:"), all5);
    m_presetName = new wxTextCtrl(this, ID_PRESET_NAME, wxEmptyString);
    m_presetName->SetMaxLength(vela::Preset::kNameLength);
    row1->Add(m_presetName, all5);
    editor->Add(row1, wxSizerFlags(0));

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    auto addSlider = [&](wxStaticText* label, int id) {
        row2->Add(label, all5);
        auto* slider =
            new wxSlider(this, id, kSliderStart, 0, vela::kSliderMax, wxDefaultPosition, kSliderSize, wxSL_HORIZONTAL);
        row2->Add(slider, all5);
        return slider;
    };
    m_gain = addSlider(new wxStaticText(this, wxID_ANY, "GAIN", wxDefaultPosition, kShortLabelSize), ID_GAIN);
    m_level = addSlider(new wxStaticText(this, wxID_ANY, "LEVEL", wxDefaultPosition, kShortLabelSize), ID_LEVEL);
    m_param1Label = new wxStaticText(this, wxID_ANY, "PARAM 1", wxDefaultPosition, kParamLabelSize);
    m_param1 = addSlider(m_param1Label, ID_PARAM1);
    m_param2Label = new wxStaticText(this, wxID_ANY, "PARAM 2", wxDefaultPosition, kParamLabelSize);
    m_param2 = addSlider(m_param2Label, ID_PARAM2);
    m_param3Label = new wxStaticText(this, wxID_ANY, "PARAM 3", wxDefaultPosition, kParamLabelSize);
    m_param3 = addSlider(m_param3Label, ID_PARAM3);
    editor->Add(row2, wxSizerFlags(0));

    for (const auto& settings : kSettingRows) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (int k : settings) {
            if (k < 0)
                continue;
            row->Add(new wxStaticText(this, wxID_ANY, kSettingCaptions[k], wxDefaultPosition, kSettingLabelSize), all5);
            m_settings[k] = new SettingChoice(this, ID_SETTING_BASE + k, wxEmptyString, wxDefaultPosition,
                                              kSettingChoiceSize, 0, nullptr, wxCB_DROPDOWN | wxCB_READONLY);
            row->Add(m_settings[k], all5);
        }
        editor->Add(row, wxSizerFlags(0));
    }

    auto* lowerSeparator = new wxBoxSizer(wxVERTICAL);
    lowerSeparator->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
                        wxSizerFlags(0).Expand().Border(wxALL, kBorder));
    editor->Add(lowerSeparator, wxSizerFlags(0).Expand());

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    auto* moveBox = new wxBoxSizer(wxVERTICAL);
    auto addButton = [&](wxSizer* sizer, int id, const char* label, const wxSize& buttonSize) {
        auto* button = new wxButton(this, id, label, wxDefaultPosition, buttonSize);
        button->Disable();
        sizer->Add(button, all5);
        return button;
    };
    m_moveUpButton = addButton(moveBox, ID_MOVE_UP, "Move UP", kMoveButtonSize);
    m_moveDownButton = addButton(moveBox, ID_MOVE_DOWN, "Move Down", kMoveButtonSize);
    buttonRow->Add(moveBox, wxSizerFlags(0));
    m_initPresetButton = addButton(buttonRow, ID_INIT_PRESET, "Init Preset", kBankButtonSize);
    m_downloadPresetButton = addButton(buttonRow, ID_DOWNLOAD_PRESET, "Download Preset", kBankButtonSize);
    m_downloadBankButton = addButton(buttonRow, ID_DOWNLOAD_BANK, "Download Bank", kBankButtonSize);
    m_writePresetButton = addButton(buttonRow, ID_WRITE_PRESET, "Write Preset", kBankButtonSize);
    m_uploadBankButton = addButton(buttonRow, ID_UPLOAD_BANK, "Upload Bank", kBankButtonSize);
    editor->Add(buttonRow, wxSizerFlags(0));

    workRow->Add(editor, wxSizerFlags(0));
    mainBox->Add(workRow, wxSizerFlags(0));

    // The progress bar and the web link sit at fixed places outside the sizers.
    m_progress = new wxGauge(this, wxID_ANY, vela::PresetBank::kSlots, kProgressPosition, kProgressSize,
                             wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_progress->SetValue(0);
    m_progress->Hide();
    m_webLink = new wxHyperlinkCtrl(this, wxID_ANY, "Qor Website", kWebSite, kWebLinkPosition);

    SetSizer(mainBox);
    Layout();
    PlaceFixedControls();
    Centre(wxBOTH);
#ifndef __WXMSW__
    // The menu bar's height is known only once the window is realised, and
    // the layout moves then; the fixed controls follow it.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
        Layout();
        PlaceFixedControls();
    });
#endif
}

void MainWindow::PlaceFixedControls()
{
#ifndef __WXMSW__
    // The fixed places lie just under and just right of the row of bank
    // buttons with the Windows metrics the layout was drawn for. Elsewhere
    // controls are taller, so keep the same relation to that row instead of
    // the same pixels, and nothing overlaps.
    const wxRect upload = m_uploadBankButton->GetRect();
    const wxRect moveDown = m_moveDownButton->GetRect();
    m_webLink->Move(upload.GetRight() + 2 * kBorder,
                    upload.GetTop() + (upload.GetHeight() - m_webLink->GetSize().y) / 2);
    m_progress->Move(kProgressPosition.x, std::max(kProgressPosition.y, moveDown.GetBottom() + kBorder));
#endif
}

void MainWindow::FillChoicesFromCatalogue()
{
    for (int effect = 0; effect < vela::EffectCatalogue::kCount; ++effect)
        m_effect->Append(vela::EffectCatalogue::name(effect));
    for (int k = 0; k < vela::SettingCatalogue::kCount; ++k)
        for (int index = 0; index < vela::SettingCatalogue::optionCount(k); ++index)
            m_settings[k]->Append(vela::SettingCatalogue::optionText(k, index));
}

void MainWindow::SetStatus(const wxString& text)
{
    SetStatusText(text, 0);
}

// While a box is on screen the unit's messages wait, so that nothing the
// user is asked about changes under the question.
void MainWindow::ShowError(const wxString& text)
{
    IncomingHold hold(*this);
    wxMessageDialog dialog(this, text, kTitle, wxOK | wxICON_ERROR);
    dialog.ShowModal();
}

bool MainWindow::AskYesNo(const wxString& text)
{
    IncomingHold hold(*this);
    wxMessageDialog dialog(this, text, kTitle, wxYES_NO | wxICON_QUESTION);
    return dialog.ShowModal() == wxID_YES;
}

void MainWindow::OnQuit(wxCommandEvent&)
{
    Close(true);
}

wxStatusBar* MainWindow::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name)
{
#ifdef VELA_QUIET_STATUS_LINE
    auto* line = new StatusLine(this, id, style, name);
    line->SetFieldsCount(number);
    return line;
#else
    return wxFrame::OnCreateStatusBar(number, style, id, name);
#endif
}
