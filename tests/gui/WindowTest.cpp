// The main window as built: controls, layout, menus, ports, settings file,
// start-up messages, Quit and About.
#include "GuiTest.h"

#include "app/StartupUi.h"
#include "files/SyxFormat.h"
#include "ui/Ids.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/splash.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <fstream>

#include <sys/stat.h>

using gui::dialogs;

namespace {

// The exact text the start-up code shows when it finds no usable MIDI ports; two tests expect it.
const char* const kNoMidi = "It appears that this system lacks the required MIDI connections.\n"
                            "Please connect a MIDI interface with at least\n"
                            "one input and one output, then restart the application.";

// One expected control: an empty label, or a width or height of -1, leaves that property
// unchecked.
struct ControlRow {
    int id;
    const char* label;
    int width;  // -1: the toolkit's default
    int height; // -1: the toolkit's default
    bool enabled;
};

// Every control that raises events, with its requested size and start state.
const ControlRow kControls[] = {
    {ID_CONNECT, "CONNECT", 110, 30, true},
    {ID_DISCONNECT, "DISCONNECT", 110, 30, false},
    {ID_PRESET_LIST, "", 150, 310, true},
    {ID_BYPASS, "Bypass", 70, -1, true},
    {ID_OVERDRIVE, "Overdrive", 70, -1, true},
    {ID_EFFECT, "", 160, -1, true},
    {ID_PRESET_NAME, "", -1, -1, true},
    {ID_GAIN, "", 90, -1, true},
    {ID_LEVEL, "", 90, -1, true},
    {ID_PARAM1, "", 90, -1, true},
    {ID_PARAM2, "", 90, -1, true},
    {ID_PARAM3, "", 90, -1, true},
    {ID_MOVE_UP, "Move UP", 80, 22, false},
    {ID_MOVE_DOWN, "Move Down", 80, 22, false},
    {ID_INIT_PRESET, "Init Preset", 110, 40, false},
    {ID_DOWNLOAD_PRESET, "Download Preset", 110, 40, false},
    {ID_DOWNLOAD_BANK, "Download Bank", 110, 40, false},
    {ID_WRITE_PRESET, "Write Preset", 110, 40, false},
    {ID_UPLOAD_BANK, "Upload Bank", 110, 40, false},
};

// Adds to the window fixture a settings file written before start-up, a launch through the real
// start-up path and helpers that read menus by position.
class ShellTest : public gui::WindowTest {
protected:
    // Writes the settings file where the start-up code looks for it.
    void WriteSettings(const std::string& text)
    {
        // The settings live in a subfolder of the per-test folder; the test with no MIDI shows
        // that start-up creates this subfolder.
        const auto dir = folder() / "Qor VELA Editor";
        std::filesystem::create_directories(dir);
        // Binary mode writes the text byte for byte, without newline conversion; the temporary
        // stream is closed at the end of the statement, before any launch.
        std::ofstream(dir / "Config.ini", std::ios::binary) << text;
    }

    // XDG_CONFIG_HOME must point at the test folder before LaunchMainWindow runs, so the start-up
    // code finds the file WriteSettings wrote; the probe is built on the new window, and pumping
    // lets the start-up events, messages and a file import run.
    MainWindow* Launch(const wxString& startupFile = wxEmptyString)
    {
        setenv("XDG_CONFIG_HOME", folder().c_str(), 1);
        m_window = LaunchMainWindow(startupFile);
        m_probe = std::make_unique<MainWindowProbe>(m_window);
        gui::Pump(20);
        return m_window;
    }

    // Returns the label without its mnemonic and accelerator; position must be below the menu's
    // item count.
    static wxString ItemText(wxMenu* menu, std::size_t position)
    {
        return menu->FindItemByPosition(position)->GetItemLabelText();
    }
    // Gives the position of the first checked item, or -1 when none is checked, as in an empty
    // menu.
    static int CheckedPosition(wxMenu* menu)
    {
        for (std::size_t i = 0; i < menu->GetMenuItemCount(); ++i)
            if (menu->FindItemByPosition(i)->IsChecked())
                return static_cast<int>(i);
        return -1;
    }
};

// Without the private JACK server of the test rig there are no ports.
class NoMidi {
public:
    // Points the JACK client at a server name that is not running, so no MIDI ports are found, and
    // puts the earlier value back when the guard leaves scope.
    NoMidi()
    {
        const char* server = std::getenv("JACK_DEFAULT_SERVER");
        m_saved = server ? server : "";
        setenv("JACK_DEFAULT_SERVER", "vela-no-such-server", 1);
    }
    ~NoMidi() { setenv("JACK_DEFAULT_SERVER", m_saved.c_str(), 1); }

private:
    std::string m_saved;
};

// A drop-down list the user can only pick from.
bool IsReadOnlyList(const wxControl* list)
{
    // A wxChoice can only be picked from; a combo box counts only when it has wxCB_READONLY, and
    // any other control gives false.
    if (dynamic_cast<const wxChoice*>(list))
        return true;
    const auto* combo = dynamic_cast<const wxComboBox*>(list);
    return combo && combo->HasFlag(wxCB_READONLY);
}

} // namespace

TEST_F(ShellTest, EveryControlHasItsIdentifierLabelSizeAndStartState)
{
    MakeWindow();
    for (const ControlRow& row : kControls) {
        // The control's identifier is attached to every failure inside this iteration.
        SCOPED_TRACE(row.id);
        wxWindow* control = m_window->FindWindow(row.id);
        ASSERT_NE(control, nullptr);
        // Each control is a direct child of the window, with no panel in between.
        EXPECT_EQ(control->GetParent(), m_window);
        if (*row.label) {
            EXPECT_EQ(control->GetLabel(), row.label);
        }
        if (row.width > 0) {
            int width = row.width;
#ifdef __WXGTK__
            // GTK widens a check box whose label does not fit the Windows width.
            if (dynamic_cast<wxCheckBox*>(control))
                width = std::max(width, control->GetBestSize().x);
#endif
            // The minimum size is checked, since that is the size the control asks the layout for.
            EXPECT_EQ(control->GetMinSize().x, width);
        }
        if (row.height > 0) {
            EXPECT_EQ(control->GetMinSize().y, row.height);
        }
        EXPECT_EQ(control->IsEnabled(), row.enabled);
    }
    // The 15 setting drop-downs have consecutive identifiers from ID_SETTING_BASE and start with
    // nothing chosen.
    for (int k = 0; k < 15; ++k) {
        DropDownList* choice = probe().setting(k);
        EXPECT_EQ(choice->GetId(), ID_SETTING_BASE + k);
        EXPECT_EQ(choice->GetMinSize().x, 80);
        EXPECT_TRUE(IsReadOnlyList(choice));
        EXPECT_TRUE(choice->IsEnabled());
        EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
    }

    // Gain, level and the three parameter sliders each run from 0 to 127 and start at 50.
    for (wxSlider* slider : {probe().gain(), probe().level(), probe().param(1), probe().param(2), probe().param(3)}) {
        EXPECT_EQ(slider->GetMin(), 0);
        EXPECT_EQ(slider->GetMax(), 127);
        EXPECT_EQ(slider->GetValue(), 50);
    }
    EXPECT_EQ(probe().list()->GetCount(), 0u);
    EXPECT_EQ(probe().list()->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(probe().list()->HasFlag(wxLB_ALWAYS_SB));
    EXPECT_FALSE(probe().bypass()->GetValue());
    EXPECT_FALSE(probe().overdrive()->GetValue());
    EXPECT_EQ(probe().effect()->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(IsReadOnlyList(probe().effect()));
    EXPECT_TRUE(probe().name()->IsEmpty());
    EXPECT_EQ(probe().paramLabel(1)->GetLabel(), "PARAM 1");
    EXPECT_EQ(probe().paramLabel(3)->GetLabel(), "PARAM 3");
    // The progress gauge is hidden at start and counts 32 steps.
    EXPECT_FALSE(probe().progress()->IsShown());
    EXPECT_EQ(probe().progress()->GetRange(), 32);
    EXPECT_EQ(probe().progress()->GetValue(), 0);
    EXPECT_TRUE(probe().connectionLabel().empty());
    EXPECT_FALSE(probe().timerRunning());
}

TEST_F(ShellTest, WindowIsFixedWhiteAndTitled)
{
    MakeWindow();
    // With the minimum and maximum both 970 by 90... 970 by 520, the window cannot be resized; the
    // SetSize call below checks that a request is refused once events have run.
    EXPECT_EQ(m_window->GetMinSize(), wxSize(970, 520));
    EXPECT_EQ(m_window->GetMaxSize(), wxSize(970, 520));
    EXPECT_EQ(m_window->GetSize(), wxSize(970, 520));
    m_window->SetSize(1200, 800);
    gui::Pump(20);
    EXPECT_EQ(m_window->GetSize(), wxSize(970, 520));
    EXPECT_EQ(m_window->GetTitle(), "VELA Editor v.1.0");
    EXPECT_EQ(m_window->GetBackgroundColour(), wxColour(255, 255, 255));
    EXPECT_TRUE(m_window->GetIcon().IsOk());
    EXPECT_EQ(m_window->GetIcon().GetWidth(), 32);

    wxStatusBar* status = m_window->GetStatusBar();
    ASSERT_NE(status, nullptr);
    // The status text in field 0; a second field, empty until something is
    // edited and not written, marks what is not saved.
    EXPECT_EQ(status->GetFieldsCount(), 2);
    // The status bar is found by this name.
    EXPECT_EQ(status->GetName(), "status_line");
    EXPECT_EQ(status->GetStatusText(0), "VELA Editor v.1.0");
    EXPECT_EQ(status->GetStatusText(1), "");
}

TEST_F(ShellTest, NothingOverlapsAndTheFixedControlsStayInside)
{
    MakeWindow();
    // The gauge is hidden at start, so it is shown first to check where it would sit.
    probe().progress()->Show();
    std::vector<wxWindow*> shown;
    for (wxWindow* child : m_window->GetChildren())
        if (child->IsShown() && child != m_window->GetStatusBar())
            shown.push_back(child);
    const wxSize client = m_window->GetClientSize();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const wxRect a = shown[i]->GetRect();
        // Every shown child must lie within the client area.
        EXPECT_TRUE(wxRect(client).Contains(a))
            << shown[i]->GetClassInfo()->GetClassName() << " " << shown[i]->GetLabel() << " leaves the window";
        // Starting j at i + 1 compares each pair of controls once.
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(a.Intersects(shown[j]->GetRect()))
                << shown[i]->GetLabel() << " overlaps " << shown[j]->GetLabel();
    }
}

TEST_F(ShellTest, TabOrderIsTheOrderOfTheInventory)
{
    MakeWindow();
    std::vector<int> order;
    for (wxWindow* child : m_window->GetChildren())
        if (child->GetId() >= ID_CONNECT_TIMER)
            order.push_back(child->GetId());
    // Expected order: connection buttons, preset list, the editing controls, the 15 settings, then
    // the preset and bank buttons.
    std::vector<int> expected = {ID_CONNECT,     ID_DISCONNECT, ID_PRESET_LIST, ID_BYPASS, ID_OVERDRIVE, ID_EFFECT,
                                 ID_PRESET_NAME, ID_GAIN,       ID_LEVEL,       ID_PARAM1, ID_PARAM2,    ID_PARAM3};
    for (int k = 0; k < 15; ++k)
        expected.push_back(ID_SETTING_BASE + k);
    for (int id : {ID_MOVE_UP, ID_MOVE_DOWN, ID_INIT_PRESET, ID_DOWNLOAD_PRESET, ID_DOWNLOAD_BANK, ID_WRITE_PRESET,
                   ID_UPLOAD_BANK})
        expected.push_back(id);
    EXPECT_EQ(order, expected);
}

TEST_F(ShellTest, MenusHaveTheirTextsAndIdentifiers)
{
    MakeWindow();
    wxMenuBar* bar = m_window->GetMenuBar();
    // The editor adds an Edit menu (undo, redo) after File.
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    EXPECT_EQ(bar->GetMenuLabelText(0), "File");
    EXPECT_EQ(bar->GetMenuLabelText(1), "Edit");
    EXPECT_EQ(bar->GetMenuLabelText(2), "MIDI");
    EXPECT_EQ(bar->GetMenuLabelText(3), "?");

    wxMenu* file = bar->GetMenu(0);
    // Four items: Import SysEx, the Export submenu, a separator and Quit.
    ASSERT_EQ(file->GetMenuItemCount(), 4u);
    EXPECT_EQ(file->FindItemByPosition(0)->GetId(), ID_IMPORT_SYSEX);
    EXPECT_EQ(ItemText(file, 0), "Import SysEx");
    EXPECT_EQ(ItemText(file, 1), "Export");
    wxMenu* exportMenu = file->FindItemByPosition(1)->GetSubMenu();
    ASSERT_NE(exportMenu, nullptr);
    EXPECT_EQ(exportMenu->FindItemByPosition(0)->GetId(), ID_EXPORT_PRESET);
    EXPECT_EQ(ItemText(exportMenu, 0), "Selected Preset");
    EXPECT_EQ(exportMenu->FindItemByPosition(1)->GetId(), ID_EXPORT_BANK);
    EXPECT_EQ(ItemText(exportMenu, 1), "Whole Bank");
    EXPECT_TRUE(file->FindItemByPosition(2)->IsSeparator());
    EXPECT_EQ(file->FindItemByPosition(3)->GetId(), ID_QUIT);
    EXPECT_EQ(ItemText(file, 3), "Quit");

    wxMenu* midi = bar->GetMenu(2);
    ASSERT_EQ(midi->GetMenuItemCount(), 2u);
    EXPECT_EQ(midi->FindItemByPosition(0)->GetId(), ID_INPUT_PORT_MENU);
    EXPECT_EQ(ItemText(midi, 0), "Input port");
    EXPECT_EQ(midi->FindItemByPosition(1)->GetId(), ID_OUTPUT_PORT_MENU);
    EXPECT_EQ(ItemText(midi, 1), "Output port");

    wxMenu* help = bar->GetMenu(3);
    ASSERT_EQ(help->GetMenuItemCount(), 1u);
    EXPECT_EQ(help->FindItemByPosition(0)->GetId(), ID_ABOUT);
    EXPECT_EQ(ItemText(help, 0), "About");
}

TEST_F(ShellTest, MenusHaveMnemonicsAndTheUsualAccelerators)
{
    MakeWindow();
    wxMenuBar* bar = m_window->GetMenuBar();
    // GetMenuLabel keeps the ampersand that marks the mnemonic, which GetMenuLabelText removes.
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Edit");
    EXPECT_EQ(bar->GetMenuLabel(2), "&MIDI");
    EXPECT_EQ(bar->GetMenuLabel(3), "&?");
    const struct {
        int id;
        const char* label;
    } items[] = {{ID_IMPORT_SYSEX, "&Import SysEx\tCtrl+O"},
                 {ID_EXPORT_PRESET, "&Selected Preset"},
                 {ID_EXPORT_BANK, "&Whole Bank"},
                 {ID_QUIT, "&Quit\tCtrl+Q"},
                 {ID_INPUT_PORT_MENU, "&Input port"},
                 {ID_OUTPUT_PORT_MENU, "&Output port"},
                 {ID_ABOUT, "&About"},
                 {wxID_UNDO, "&Undo\tCtrl+Z"},
                 {wxID_REDO, "&Redo\tCtrl+Shift+Z"}};
    for (const auto& item : items)
        EXPECT_EQ(bar->GetLabel(item.id), item.label) << item.id;
    wxMenu* file = bar->GetMenu(0);
    EXPECT_EQ(file->FindItemByPosition(1)->GetItemLabel(), "E&xport");

    // The accelerators reach their handlers: Ctrl+O opens the chooser.
    gui::ScriptedChooser chooser(m_window);
    chooser.Answer("");
    wxAcceleratorEntry* open = file->FindItem(ID_IMPORT_SYSEX)->GetAccel();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(open->GetKeyCode(), 'O');
    // GetAccel returns a newly allocated entry that the caller must delete.
    delete open;
    wxAcceleratorEntry* quit = file->FindItem(ID_QUIT)->GetAccel();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(quit->GetKeyCode(), 'Q');
    delete quit;
    wxUIActionSimulator keys;
    // The window is raised and focused so that the simulated key reaches it.
    m_window->Raise();
    m_window->SetFocus();
    gui::Pump(50);
    // Ctrl+O must go through the accelerator to the import handler, which calls the chooser once
    // within 2 seconds.
    keys.Char('o', wxMOD_CONTROL);
    EXPECT_TRUE(gui::WaitFor(
        "the chooser opened by Ctrl+O", [&] { return chooser.calls().size() == 1; }, 2000));
}

TEST_F(ShellTest, AFileNamedAtStartUpIsImportedAfterTheChecks)
{
    ASSERT_TRUE(gui::JackAvailable());
    // One port each way lets the start-up checks pass without a message.
    gui::VirtualPorts ports("Cfg", 1, 1);
    const auto path = folder() / "start.syx";
    {
        vela::PresetBank bank;
        // All 32 slots hold the initial preset, so a full bank is imported.
        for (int slot = 0; slot < 32; ++slot)
            bank.store(slot, vela::Preset::initial());
        const auto bytes = vela::bankFile(bank);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Launch(wxString(path.string()));
    // The import ends once the probe's bank counts all 32 presets.
    ASSERT_TRUE(gui::WaitFor("the bank of the file named at start-up", [&] { return probe().bank().count() == 32; }));
    // The window also remembers the path it imported from.
    EXPECT_EQ(probe().filePath(), wxString(path.string()));
}

TEST_F(ShellTest, ChoicesListTheCatalogueInOrder)
{
    MakeWindow();
    // The effect list has 27 entries; names are padded with blanks and compared exactly, trailing
    // blanks included.
    ASSERT_EQ(probe().effect()->GetCount(), 27u);
    EXPECT_EQ(probe().effect()->GetString(0), "ROTARY: ROCK 147");
    EXPECT_EQ(probe().effect()->GetString(12), "AMP: STACK      ");
    EXPECT_EQ(probe().effect()->GetString(26), "UTIL: MUTE      ");
    // Option counts of the 15 settings, in identifier order.
    const unsigned expectedCounts[15] = {4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 4, 4, 4, 3, 4};
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(probe().setting(k)->GetCount(), expectedCounts[k]) << "setting " << k;
    EXPECT_EQ(probe().setting(4)->GetString(0), "SLOW  ");
    EXPECT_EQ(probe().setting(0)->GetString(1), "0,65Hz");
    EXPECT_EQ(probe().setting(14)->GetString(3), "+3 dB ");
}

TEST_F(ShellTest, PortsAreListedOutputsAndInputsWithTheFirstChecked)
{
    ASSERT_TRUE(gui::JackAvailable());
    gui::VirtualPorts ports("Keys", 2, 1); // two ports the editor reads, one it writes to
    MakeWindow();
    ASSERT_EQ(probe().inputMenu()->GetMenuItemCount(), 2u);
    ASSERT_EQ(probe().outputMenu()->GetMenuItemCount(), 1u);
    // Port entries are numbered from 1 with ") " before the port name; the input menu lists the
    // ports named Out.
    EXPECT_EQ(ItemText(probe().inputMenu(), 0), "1) Keys Out0:port");
    EXPECT_EQ(ItemText(probe().inputMenu(), 1), "2) Keys Out1:port");
    EXPECT_EQ(ItemText(probe().outputMenu(), 0), "1) Keys In0:port");
    // Each port item's identifier is its menu's base plus its position.
    EXPECT_EQ(probe().inputMenu()->FindItemByPosition(1)->GetId(), ID_INPUT_PORT_BASE + 1);
    EXPECT_EQ(probe().outputMenu()->FindItemByPosition(0)->GetId(), ID_OUTPUT_PORT_BASE);
    EXPECT_TRUE(probe().inputMenu()->FindItemByPosition(0)->IsCheckable());
    // The first port of each menu is checked by default.
    EXPECT_EQ(CheckedPosition(probe().inputMenu()), 0);
    EXPECT_EQ(CheckedPosition(probe().outputMenu()), 0);
    // -1: no input port has been opened yet.
    EXPECT_EQ(probe().inputPort(), -1);
}

struct SettingsCase {
    const char* what;
    // The settings text; an empty string means no file is written at all.
    std::string text;  // empty: no file at all
    int inputChecked;  // position in the input menu
    int outputChecked; // position in the output menu
    std::vector<const char*> messages;
};
// gtest prints a case by its description rather than as raw bytes.
inline void PrintTo(const SettingsCase& c, std::ostream* out)
{
    *out << c.what;
}

class SettingsAtStartUp : public ShellTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsAtStartUp, CheckTheRememberedPortsAndWarnOnce)
{
    ASSERT_TRUE(gui::JackAvailable());
    const SettingsCase& c = GetParam();
    gui::VirtualPorts ports("Cfg", 2, 2);
    // An empty text means no settings file is written at all.
    if (!c.text.empty())
        WriteSettings(c.text);
    // Every message is queued in the order it must appear, before launch.
    for (const char* message : c.messages)
        dialogs().Expect(message);

    Launch();

    EXPECT_EQ(CheckedPosition(probe().inputMenu()), c.inputChecked);
    EXPECT_EQ(CheckedPosition(probe().outputMenu()), c.outputChecked);
    // Every queued message must have been shown.
    EXPECT_FALSE(dialogs().pending());
}

// "Cfg" ports sort so that In1 and Out1 are at position 1. A first line other than the section
// header still lets both ports match, a value with a trailing blank does not match its port, and
// when both ports are unknown the OUT message comes before the IN message; each description also
// serves as the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsAtStartUp,
    ::testing::Values(
        SettingsCase{"NoFile", "", 0, 0, {}},
        SettingsCase{"BothRemembered", "[MIDI PORTS]\nOUTPUT=Cfg In1:port\nINPUT=Cfg Out1:port\n", 1, 1, {}},
        SettingsCase{"HeaderIgnored", "whatever\nOUTPUT=Cfg In1:port\nINPUT=Cfg Out1:port\n", 1, 1, {}},
        SettingsCase{
            "OutputGone", "[MIDI PORTS]\nOUTPUT=Gone:port\nINPUT=Cfg Out1:port\n", 1, 0, {"Please set MIDI OUT port."}},
        SettingsCase{"TrailingBlankNeverMatches",
                     "[MIDI PORTS]\nOUTPUT=Cfg In1:port \nINPUT=Cfg Out0:port\n",
                     0,
                     0,
                     {"Please set MIDI OUT port."}},
        SettingsCase{"BothUnknown",
                     "[MIDI PORTS]\nOUTPUT=x\nINPUT=y\n",
                     0,
                     0,
                     {"Please set MIDI OUT port.", "Please set MIDI IN port."}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ShellTest, ASettingsFileThatIsAPipeNeitherHangsNorIsRead)
{
    ASSERT_TRUE(gui::JackAvailable());
    gui::VirtualPorts ports("Fifo", 1, 1);
    const auto dir = folder() / "Qor VELA Editor";
    std::filesystem::create_directories(dir);
    // A named pipe stands where the settings file goes; opening a FIFO for reading blocks until a
    // writer appears, so a start-up that opened it would hang.
    ASSERT_EQ(mkfifo((dir / "Config.ini").c_str(), 0600), 0);
    // Nothing to read: as with no file, port 1 is checked and nothing asked.
    Launch();
    // As with no file, the first output port is checked.
    EXPECT_EQ(CheckedPosition(probe().outputMenu()), 0);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(ShellTest, WithoutOutputPortsOnlyTheMissingMidiMessageSpeaksOfThem)
{
    ASSERT_TRUE(gui::JackAvailable());
    gui::VirtualPorts ports("Half", 1, 0); // the editor finds an input port and no output
    // Both remembered ports are unknown, yet no "Please set MIDI OUT port." message is expected:
    // only the no-MIDI message, then the IN message.
    WriteSettings("[MIDI PORTS]\nOUTPUT=Gone\nINPUT=Gone\n");
    dialogs().Expect(kNoMidi);
    dialogs().Expect("Please set MIDI IN port.");
    Launch();
    EXPECT_EQ(probe().outputMenu()->GetMenuItemCount(), 0u);
}

TEST_F(ShellTest, WithNoMidiAtAllTheProgramStartsAndSaysSo)
{
    // No ports are found for the whole test, until the guard leaves scope.
    NoMidi noMidi;
    dialogs().Expect(kNoMidi);
    Launch();
    EXPECT_EQ(probe().inputMenu()->GetMenuItemCount(), 0u);
    EXPECT_EQ(probe().outputMenu()->GetMenuItemCount(), 0u);
    // The settings folder is created even when no port is found.
    EXPECT_TRUE(std::filesystem::is_directory(folder() / "Qor VELA Editor"));

    // Pressing Connect with no ports shows this message, leaves Connect enabled and writes no
    // settings file.
    dialogs().Expect("No MIDI ports available. Impossible to connect to the VELA.");
    probe().Click(ID_CONNECT);
    EXPECT_TRUE(probe().button(ID_CONNECT)->IsEnabled());
    EXPECT_FALSE(std::filesystem::exists(folder() / "Qor VELA Editor" / "Config.ini"));
}

TEST_F(ShellTest, MessageBoxesCarryTheTitleButtonsAndIcons)
{
    MakeWindow();
    dialogs().Expect("Something failed");
    m_window->ShowError("Something failed");
    // Each queued answer is used by the next AskYesNo: No gives false, Yes gives true.
    dialogs().ExpectNo("Really?");
    EXPECT_FALSE(m_window->AskYesNo("Really?"));
    dialogs().ExpectYes("Really?");
    EXPECT_TRUE(m_window->AskYesNo("Really?"));

    const auto& shown = dialogs().shown();
    // One record for the error and one for each question; the second question's record is not
    // inspected.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, "VELA Editor v.1.0");
    EXPECT_TRUE(shown[0].style & wxICON_ERROR);
    // An error box offers OK only, not Yes and No.
    EXPECT_TRUE(shown[0].style & wxOK);
    EXPECT_FALSE(shown[0].style & wxYES_NO);
    EXPECT_EQ(shown[1].caption, "VELA Editor v.1.0");
    EXPECT_TRUE(shown[1].style & wxICON_QUESTION);
    EXPECT_TRUE(shown[1].style & wxYES_NO);
}

TEST_F(ShellTest, QuitClosesTheWindowWithoutWritingSettings)
{
    MakeWindow();
    // The weak reference becomes null once the window is destroyed, which the wait below detects.
    wxWeakRef<MainWindow> window(m_window);
    probe().Menu(ID_QUIT);
    EXPECT_TRUE(gui::WaitFor("the window to close", [&] { return !window; }));
    // The closed window is forgotten so the fixture does not touch it after the test.
    m_window = nullptr;
    m_probe.reset();
    EXPECT_FALSE(std::filesystem::exists(folder() / "Config.ini"));
}

namespace {
// Gives the splash screens among the top-level windows, skipping those marked for deletion, which
// stay in the list until they are destroyed.
std::vector<wxSplashScreen*> Splashes()
{
    std::vector<wxSplashScreen*> found;
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* splash = dynamic_cast<wxSplashScreen*>(top))
            if (!splash->IsBeingDeleted())
                found.push_back(splash);
    return found;
}
} // namespace

TEST_F(ShellTest, AboutShowsThePictureAndGoesByItself)
{
    MakeWindow();
    EXPECT_TRUE(Splashes().empty()) << "no splash at start-up";
    probe().Menu(ID_ABOUT);
    ASSERT_TRUE(gui::WaitFor("one about box", [] { return Splashes().size() == 1; }));
    wxSplashScreen* splash = Splashes().front();
    EXPECT_EQ(splash->GetParent(), m_window);
    // The about box closes by itself after 5000 ms; the wait below allows up to 7000 ms.
    EXPECT_EQ(splash->GetTimeout(), 5000);
    EXPECT_EQ(splash->GetSplashWindow()->GetBitmap().GetSize(), wxSize(400, 260));
    EXPECT_TRUE(gui::WaitFor(
        "the about box to go", [] { return Splashes().empty(); }, 7000))
        << "still there after 7 s";
}

TEST_F(ShellTest, AClickClosesAboutAtOnce)
{
    MakeWindow();
    probe().Menu(ID_ABOUT);
    ASSERT_TRUE(gui::WaitFor("one about box", [] { return Splashes().size() == 1; }));
    wxSplashScreen* splash = Splashes().front();
    // Events are pumped before clicking so the splash is shown on screen.
    gui::Pump(200);
    wxUIActionSimulator mouse;
    const wxRect area = splash->GetScreenRect();
    // The pointer is moved to the centre of the splash before the click.
    mouse.MouseMove(area.GetLeft() + area.GetWidth() / 2, area.GetTop() + area.GetHeight() / 2);
    gui::Pump(50);
    mouse.MouseClick();
    // The box must close within 2 seconds, well under its 5-second timeout, so it is the click
    // that closed it.
    EXPECT_TRUE(gui::WaitFor(
        "the about box to go", [] { return Splashes().empty(); }, 2000));
}
