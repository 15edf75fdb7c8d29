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
#include "ui/StoredPicture.h"

#include <RtMidi.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include <algorithm>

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
const int kMarkFieldWidth = 260;

DropDownList* NewDropDownList(wxWindow* parent, wxWindowID id, const wxSize& size)
{
#ifdef __WXGTK__
    return new wxChoice(parent, id, wxDefaultPosition, size);
#else
    return new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, size, 0, nullptr,
                          wxCB_DROPDOWN | wxCB_READONLY);
#endif
}

// A caption of the panel. To give it the window's font as it is made,
// wxWidgets first looks up a label's own default font, which under GTK
// builds a label and its style each time; captions look it up once, for
// the whole run. That is safe whatever the theme does later: every caption
// is given the window's font as it is made and its colours right after
// (StyleForAnyTheme), so the default is read only to see whether the font
// was underlined or struck through.
class Caption : public wxStaticText {
public:
    // How a caption is sized: to its text, measured when it is made and
    // again when it takes the window's font, or at the width it is given
    // and the height of its text, measured once (also when its text
    // changes: a caption whose text changes is sized by MainWindow::Relabel).
    enum class Sizing { ToText, Fixed };

    Caption(wxWindow* parent, const wxString& text, Sizing sizing, const wxSize& size = wxDefaultSize)
    {
        // Made in two steps, so that this class's lookup serves the font
        // given as it is made.
        Create(parent, wxID_ANY, text, wxDefaultPosition, size, sizing == Sizing::Fixed ? wxST_NO_AUTORESIZE : 0);
    }

#ifdef __WXGTK__
    wxVisualAttributes GetDefaultAttributes() const override
    {
        static const wxVisualAttributes first = wxStaticText::GetDefaultAttributes();
        return first;
    }
#endif
};

const wxColour kBackground(255, 255, 255);
#ifdef __WXGTK__
// Text on the fixed white background keeps the light theme's colours under
// any theme, so that a dark theme's light text does not vanish on it.
const wxColour kCaptionColour(0x2e, 0x34, 0x36); // the link's is in kWindowCss
#endif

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

#ifdef __WXGTK__
namespace {

// The GTK widget a screen reader meets for a control: a list box is a tree
// view inside a scrolled window, a slider may be a scale inside a box.
GtkWidget* AccessibleWidget(wxWindow* control)
{
    GtkWidget* widget = control->GetHandle();
    if (GTK_IS_SCROLLED_WINDOW(widget) && gtk_bin_get_child(GTK_BIN(widget)))
        return gtk_bin_get_child(GTK_BIN(widget));
    if (GTK_IS_BOX(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        GtkWidget* found = widget;
        for (GList* child = children; child; child = child->next)
            if (GTK_IS_RANGE(child->data))
                found = GTK_WIDGET(child->data);
        g_list_free(children);
        return found;
    }
    return widget;
}

constexpr const char* kUnusedNameKey = "vela-unused-name";

// A parameter slider's caption changes with the effect; its name follows.
// The unit pads captions with blanks, and an unused slider's is all blanks:
// that one keeps its first name.
void OnCaptionChanged(GObject* label, GParamSpec*, gpointer slider)
{
    gchar* text = g_strstrip(g_strdup(gtk_label_get_text(GTK_LABEL(label))));
    const char* name = *text ? text : static_cast<const char*>(g_object_get_data(label, kUnusedNameKey));
    atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(slider)), name);
    g_free(text);
}

// The window's own rules. GTK's combo box spends about half of 80 pixels on
// its button, arrow and padding and cuts the option text; its buttons pad
// their text to a height above the Windows sizes (22 to 40 pixels); the
// link keeps a dark colour on the white background under any theme.
const char* const kWindowCss = "combobox.vela-compact button {"
                               "  padding: 0 1px 0 3px; min-width: 0; }"
                               "button.vela-compact {"
                               "  padding: 0 4px; min-height: 0; min-width: 0; }"
                               "button.vela-link, button.vela-link label { color: #1a5fb4; }";
constexpr const char* kCompactClass = "vela-compact";
constexpr const char* kLinkClass = "vela-link";

void AddWindowStyle(wxWindow* control, const char* styleClass)
{
    static bool added = false;
    if (!added) {
        added = true;
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, kWindowCss, -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(provider);
    }
    gtk_style_context_add_class(gtk_widget_get_style_context(control->GetHandle()), styleClass);
    control->InvalidateBestSize();
}

// GTK's buttons need more room than Windows' for the same text: a button
// keeps its Windows size where its (compactly padded) text fits, and grows
// where not, so that none is squashed.
void KeepButtonTextWhole(wxButton* button, const wxSize& windowsSize)
{
    AddWindowStyle(button, kCompactClass);
    // GTK's own minimum, not the toolkit's best size, which is never below
    // the standard button size.
    GtkRequisition needed{};
    gtk_widget_get_preferred_size(button->GetHandle(), &needed, nullptr);
    button->SetMinSize(wxSize(std::max(windowsSize.x, needed.width), std::max(windowsSize.y, needed.height)));
}

// A GTK drop-down list sizes the text on show to its widest option. To find
// it, its text view measures every option whenever it is asked for its size:
// at the first layout, and in the frame after each change of the option on
// show, for each list a received dump changes. The options never change, nor
// does their font, which the window sets once: the options are measured here
// once, as the view measures them, and the widest size is given to the text
// cell as a fixed size, so that the view asks for the same room without
// laying out any text. A list too narrow for its widest option (text too
// large for the layout even in the window's smallest font) keeps GTK's own
// measuring, which shortens the text to fit.
void MeasureOptionsOnce(wxChoice* list)
{
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(list->GetHandle()));
    if (!GTK_IS_CELL_VIEW(view))
        return;
    GtkCellRenderer* text = nullptr;
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(list->GetHandle()));
    for (GList* cell = cells; cell && !text; cell = cell->next)
        if (GTK_IS_CELL_RENDERER_TEXT(cell->data))
            text = GTK_CELL_RENDERER(cell->data);
    g_list_free(cells);
    if (!text)
        return;

    int width = 0;
    int height = 0;
    for (unsigned option = 0; option < list->GetCount(); ++option) {
        g_object_set(text, "text", static_cast<const char*>(list->GetString(option).utf8_str()), nullptr);
        int minimum = 0;
        int natural = 0;
        gtk_cell_renderer_get_preferred_width(text, view, &minimum, &natural);
        width = std::max(width, natural);
        // A text cell's height is its height at its minimum width.
        gtk_cell_renderer_get_preferred_height_for_width(text, view, minimum, nullptr, &natural);
        height = std::max(height, natural);
    }
    // (-1, -1) leaves the measuring to the view.
    auto giveSize = [&](int cellWidth, int cellHeight) {
        gtk_cell_renderer_set_fixed_size(text, cellWidth, cellHeight);
        gtk_cell_view_set_fit_model(GTK_CELL_VIEW(view), cellWidth < 0);
        gtk_widget_queue_resize(view); // the room it asked for before is stale
    };
    giveSize(width, height);
    int needed = 0;
    gtk_widget_get_preferred_width(list->GetHandle(), nullptr, &needed);
    if (needed > list->GetSize().x)
        giveSize(-1, -1);
}

} // namespace
#endif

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
    // The drop-down lists as wxChoice (GTK) raise the choice event instead.
    EVT_COMMAND_RANGE(ID_SETTING_BASE, ID_SETTING_BASE + vela::SettingCatalogue::kCount - 1, wxEVT_CHOICE,
                      MainWindow::OnSettingSelected)
    EVT_CHOICE(ID_EFFECT, MainWindow::OnEffectSelected)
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
    SetBackgroundColour(kBackground);
    SetIcon(vela::resources::Icon());

    // A second field, beside the status text, marks what is not written or
    // not in the unit.
    CreateStatusBar(2, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    const int widths[] = {-1, kMarkFieldWidth};
    SetStatusWidths(2, widths);
    SetStatus(kTitle);

    m_content = this;
#ifdef __WXGTK__
    // A screen (or a scale factor) too small for the fixed layout: the window
    // takes the work area and the controls scroll inside it, so that none is
    // out of reach. On a screen where it fits, the layout stays as drawn.
    const wxRect workArea = wxDisplay(this).GetClientArea();
    if (workArea.width < kSize.x || workArea.height < kSize.y) {
        const wxSize fitted(std::min(kSize.x, workArea.width), std::min(kSize.y, workArea.height));
        SetSizeHints(fitted, fitted);
        SetSize(fitted);
        auto* scrolled = new wxScrolledWindow(this, wxID_ANY);
        scrolled->SetBackgroundColour(kBackground);
        scrolled->SetScrollRate(kBorder, kBorder);
        m_content = scrolled;
    }
#endif

    BuildMenus();
    FitFontToLayout();
    BuildControls();
    FillChoicesFromCatalogue();
    StyleForAnyTheme();
#ifdef __WXGTK__
    MeasureOptionsOnce(m_effect);
    for (DropDownList* list : m_settings)
        MeasureOptionsOnce(list);
#endif
    NameControlsForScreenReaders();
    Bind(wxEVT_THREAD, &MainWindow::OnIncomingMessages, this, kIncomingWakeId);
    m_downloadPanelTimer.Bind(wxEVT_TIMER, &MainWindow::OnDownloadPanelTimer, this);
    Bind(wxEVT_MENU, &MainWindow::OnUndo, this, wxID_UNDO);
    Bind(wxEVT_MENU, &MainWindow::OnRedo, this, wxID_REDO);
    Bind(wxEVT_MENU, &MainWindow::OnRestoreFromHistory, this, ID_RESTORE_HISTORY);
    Bind(wxEVT_CLOSE_WINDOW, &MainWindow::OnCloseWindow, this);
    m_presetName->Bind(wxEVT_TEXT, &MainWindow::OnNameTyped, this);
    m_lastState = CaptureState();
    UpdateEditMarks();
    DiscoverPorts();
}

MainWindow::~MainWindow()
{
    m_connectTimer.Stop();
    m_downloadPanelTimer.Stop();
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

    // Undo and redo, an addition of this editor, after the File menu.
    m_editMenu = new wxMenu();
    m_editMenu->Append(wxID_UNDO, vela::text::kUndo);
    m_editMenu->Append(wxID_REDO, vela::text::kRedo);
    m_editMenu->AppendSeparator();
    m_editMenu->Append(ID_RESTORE_HISTORY, vela::text::kRestoreHistory);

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
    menuBar->Append(m_editMenu, vela::text::kEditMenu);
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
    m_banner = vela::resources::NewBanner(m_content);
    topRow->Add(m_banner, all5);
    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
    m_connectButton = new wxButton(m_content, ID_CONNECT, "CONNECT", wxDefaultPosition, kConnectionButtonSize);
    m_disconnectButton = new wxButton(m_content, ID_DISCONNECT, "DISCONNECT", wxDefaultPosition, kConnectionButtonSize);
    m_disconnectButton->Disable();
#ifdef __WXGTK__
    for (wxButton* button : {m_connectButton, m_disconnectButton})
        KeepButtonTextWhole(button, kConnectionButtonSize);
#endif
    buttonColumn->Add(m_connectButton, all5);
    buttonColumn->Add(m_disconnectButton, all5);
    rightColumn->Add(buttonColumn, wxSizerFlags(1).Align(wxALIGN_RIGHT));
    auto* labelRow = new wxBoxSizer(wxHORIZONTAL);
    m_connectionLabel = new wxStaticText(m_content, wxID_ANY, wxEmptyString);
    m_connectionLabel->Wrap(-1);
    labelRow->Add(m_connectionLabel, all5);
    rightColumn->Add(labelRow, wxSizerFlags(0));
    topRow->Add(rightColumn, wxSizerFlags(1));
    mainBox->Add(topRow, wxSizerFlags(0).Expand());

    auto* upperSeparator = new wxBoxSizer(wxVERTICAL);
    upperSeparator->SetMinSize(wxSize(-1, kUpperSeparatorHeight));
    upperSeparator->Add(new wxStaticLine(m_content, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
                        wxSizerFlags(0).Expand().Border(wxALL, kBorder));
    mainBox->Add(upperSeparator, wxSizerFlags(0).Expand());

    // Work row: the preset list and the editor column.
    auto* workRow = new wxBoxSizer(wxHORIZONTAL);
    m_presetList = new wxListBox(m_content, ID_PRESET_LIST, wxDefaultPosition, kListSize, 0, nullptr,
                                 wxLB_SINGLE | wxLB_ALWAYS_SB);
#ifdef __WXGTK__
    // A scroll bar always there, as the list has on Windows; GTK's overlay
    // scroll bar instead keeps waking the idle program to fade itself out.
    if (GTK_IS_SCROLLED_WINDOW(m_presetList->GetHandle()))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(m_presetList->GetHandle()), FALSE);
#endif
    workRow->Add(m_presetList, wxSizerFlags(0));
    auto* editor = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    m_bypass = new wxCheckBox(m_content, ID_BYPASS, "Bypass", wxDefaultPosition, kCheckBoxSize);
    m_overdrive = new wxCheckBox(m_content, ID_OVERDRIVE, "Overdrive", wxDefaultPosition, kCheckBoxSize);
#ifdef __WXGTK__
    // A GTK check button narrower than its box and whole label fails an
    // assertion at every layout; widen it where the Windows width is short.
    for (wxCheckBox* box : {m_bypass, m_overdrive})
        box->SetMinSize(wxSize(std::max(kCheckBoxSize.x, box->GetBestSize().x), kCheckBoxSize.y));
#endif
    row1->Add(m_bypass, all5);
    row1->Add(m_overdrive, all5);
    auto* effectCaption = new Caption(m_content, "Effect Select: ", Caption::Sizing::ToText);
    row1->Add(effectCaption, all5);
    m_effect = NewDropDownList(m_content, ID_EFFECT, kEffectChoiceSize);
    m_captioned.emplace_back(effectCaption, m_effect);
    row1->Add(m_effect, all5);
    auto* nameCaption = new Caption(m_content, "Preset Name:", Caption::Sizing::ToText);
    row1->Add(nameCaption, all5);
    m_presetName = new wxTextCtrl(m_content, ID_PRESET_NAME, wxEmptyString);
    m_captioned.emplace_back(nameCaption, m_presetName);
    m_presetName->SetMaxLength(vela::Preset::kNameLength);
    row1->Add(m_presetName, all5);
    editor->Add(row1, wxSizerFlags(0));

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    auto addSlider = [&](wxStaticText* label, int id) {
        row2->Add(label, all5);
        auto* slider = new wxSlider(m_content, id, kSliderStart, 0, vela::kSliderMax, wxDefaultPosition, kSliderSize,
                                    wxSL_HORIZONTAL);
        row2->Add(slider, all5);
        m_captioned.emplace_back(label, slider);
        return slider;
    };
    m_gain = addSlider(new Caption(m_content, "GAIN", Caption::Sizing::Fixed, kShortLabelSize), ID_GAIN);
    m_level = addSlider(new Caption(m_content, "LEVEL", Caption::Sizing::Fixed, kShortLabelSize), ID_LEVEL);
    m_param1Label = new Caption(m_content, "PARAM 1", Caption::Sizing::Fixed, kParamLabelSize);
    m_param1 = addSlider(m_param1Label, ID_PARAM1);
    m_param2Label = new Caption(m_content, "PARAM 2", Caption::Sizing::Fixed, kParamLabelSize);
    m_param2 = addSlider(m_param2Label, ID_PARAM2);
    m_param3Label = new Caption(m_content, "PARAM 3", Caption::Sizing::Fixed, kParamLabelSize);
    m_param3 = addSlider(m_param3Label, ID_PARAM3);
    editor->Add(row2, wxSizerFlags(0));

#ifdef __WXGTK__
    // Every setting list has the effect list's height from the start, so
    // that none is measured: a list is measured when it is made and again at
    // the first layout, once it holds its options, whose texts are all
    // measured each time.
    const wxSize settingListSize(kSettingChoiceSize.x, m_effect->GetSize().y);
#else
    const wxSize settingListSize = kSettingChoiceSize;
#endif
    for (const auto& settings : kSettingRows) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (int k : settings) {
            if (k < 0)
                continue;
            auto* caption = new Caption(m_content, kSettingCaptions[k], Caption::Sizing::Fixed, kSettingLabelSize);
            row->Add(caption, all5);
            m_settings[k] = NewDropDownList(m_content, ID_SETTING_BASE + k, settingListSize);
            m_captioned.emplace_back(caption, m_settings[k]);
            row->Add(m_settings[k], all5);
        }
        editor->Add(row, wxSizerFlags(0));
    }

    auto* lowerSeparator = new wxBoxSizer(wxVERTICAL);
    lowerSeparator->Add(new wxStaticLine(m_content, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
                        wxSizerFlags(0).Expand().Border(wxALL, kBorder));
    editor->Add(lowerSeparator, wxSizerFlags(0).Expand());

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    auto* moveBox = new wxBoxSizer(wxVERTICAL);
    auto addButton = [&](wxSizer* sizer, int id, const char* label, const wxSize& buttonSize) {
        auto* button = new wxButton(m_content, id, label, wxDefaultPosition, buttonSize);
        button->Disable();
#ifdef __WXGTK__
        KeepButtonTextWhole(button, buttonSize);
#endif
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
    m_progress = new wxGauge(m_content, wxID_ANY, vela::PresetBank::kSlots, kProgressPosition, kProgressSize,
                             wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_progress->SetValue(0);
    m_progress->Hide();
    m_webLink = new wxHyperlinkCtrl(m_content, wxID_ANY, "Qor Website", kWebSite, kWebLinkPosition);

    m_content->SetSizer(mainBox);
    Layout();
    PlaceFixedControls();
    Centre(wxBOTH);
#ifndef __WXMSW__
    // The menu bar's height is known only once the window is realised, and
    // the layout moves then; the fixed controls follow it. GTK reports the
    // same size several times while the window comes up: a layout costs a
    // measurement of every control, so it is done once a size.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
        if (GetClientSize() == m_laidOutFor)
            return;
        m_laidOutFor = GetClientSize();
        Layout();
        if (m_content != this)
            m_content->Layout();
        PlaceFixedControls();
#ifdef __WXGTK__
        // A large desktop font makes the menu and status bars taller than the
        // layout allows for; the window then grows rather than squash its
        // controls (on a screen too small for that, the controls scroll).
        if (m_content == this) {
            const int needed = std::max(GetSizer()->GetMinSize().y, m_progress->GetRect().GetBottom() + 1);
            const int missing = needed - GetClientSize().y;
            if (missing > 0 && GetSize().y + missing <= wxDisplay(this).GetClientArea().height) {
                const wxSize grown(GetSize().x, GetSize().y + missing);
                SetSizeHints(grown, grown);
                SetSize(grown);
            }
        }
#endif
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
    // C++ casts here and below: the toolkit's own cast, asked about a window
    // of another class, is undefined behaviour to the sanitizer.
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(m_content)) {
        // The scrolled area reaches to the fixed controls as well.
        wxRect all;
        for (wxWindow* child : scrolled->GetChildren())
            all.Union(wxRect(scrolled->CalcUnscrolledPosition(child->GetPosition()), child->GetSize()));
        const wxSize needed(all.GetRight() + 1 + kBorder, all.GetBottom() + 1 + kBorder);
        if (needed != scrolled->GetVirtualSize())
            scrolled->SetVirtualSize(needed);
    }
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

void MainWindow::NameForScreenReaders(wxWindow* control, const wxString& name)
{
#ifdef __WXGTK__
    if (GtkWidget* widget = control ? AccessibleWidget(control) : nullptr)
        atk_object_set_name(gtk_widget_get_accessible(widget), name.utf8_str());
#else
    (void)control;
    (void)name;
#endif
}

void MainWindow::NameControlsForScreenReaders()
{
    for (const auto& [caption, control] : m_captioned) {
        wxString name = caption->GetLabel();
        name.Trim();
        NameForScreenReaders(control, name);
#ifdef __WXGTK__
        AtkObject* label = gtk_widget_get_accessible(caption->GetHandle());
        AtkObject* named = gtk_widget_get_accessible(AccessibleWidget(control));
        atk_object_add_relationship(label, ATK_RELATION_LABEL_FOR, named);
        atk_object_add_relationship(named, ATK_RELATION_LABELLED_BY, label);
#endif
    }
    for (wxWindow* control : {static_cast<wxWindow*>(m_bypass), static_cast<wxWindow*>(m_overdrive)})
        NameForScreenReaders(control, control->GetLabel());
    NameForScreenReaders(m_presetList, "Presets");
    NameForScreenReaders(m_presetName, "Preset Name");
    NameForScreenReaders(m_progress, "Progress");
#ifdef __WXGTK__
    for (wxStaticText* label : {m_param1Label, m_param2Label, m_param3Label})
        for (const auto& [caption, control] : m_captioned)
            if (caption == label) {
                GtkWidget* widget = caption->GetHandle();
                g_object_set_data_full(G_OBJECT(widget), kUnusedNameKey, g_strdup(caption->GetLabel().utf8_str()),
                                       g_free);
                g_signal_connect(widget, "notify::label", G_CALLBACK(OnCaptionChanged), AccessibleWidget(control));
            }
#endif
}

void MainWindow::StyleForAnyTheme()
{
#ifdef __WXGTK__
    for (wxWindow* child : m_content->GetChildren())
        if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxCheckBox*>(child))
            child->SetForegroundColour(kCaptionColour);
    AddWindowStyle(m_webLink, kLinkClass);
    for (DropDownList* choice : m_settings)
        AddWindowStyle(choice, kCompactClass);
#endif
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
    // Quit forces the close; the one question comes first.
    if (ConfirmLosingEdits())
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
