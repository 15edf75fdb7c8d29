// The editor's window as a Windows program, checked under Wine: start-up on
// a system without MIDI ports, CONNECT refused, a bank imported and exported
// through the file chooser seam, Config.ini in the user's application-data
// folder with Windows line ends. Prints one PASS or FAIL line per check; the
// exit code is the number of failures.
#include "SimUnit.h"
#include "app/ConfigFile.h"
#include "app/StartupUi.h"
#include "files/FileChooserUi.h"
#include "files/SyxFormat.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

// The setting choices are the platform's own drop-downs on Windows.
static_assert(std::is_same_v<DropDownList, wxComboBox>, "native combo boxes on Windows");

namespace {

// Incremented by each failing Check and returned from main as the exit code.
int g_failures = 0;

// The detail is appended after " -- " only on failure. stdout is flushed after every line so each
// result is printed as soon as it is known.
void Check(bool ok, const std::string& what, const wxString& detail = {})
{
    if (ok) {
        std::printf("PASS: %s\n", what.c_str());
    } else {
        ++g_failures;
        std::printf("FAIL: %s%s\n", what.c_str(), detail.empty() ? "" : (" -- " + detail.utf8_string()).c_str());
    }
    std::fflush(stdout);
}

void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    // Installed as the assert handler, so a toolkit assertion becomes one FAIL line rather than a
    // dialog.
    Check(false, "no toolkit assertion", wxString::Format("%s:%d in %s: %s %s", file, line, func, cond, msg));
}

void Pump(int milliseconds)
{
    // Yield only handles events that are already pending, so the 1 ms sleep keeps the loop from
    // spinning. Being a do-while, it yields at least once even for 0 ms.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < until);
}

std::string Visible(const wxString& text)
{
    // Makes line ends readable in failure text: "a\r\n" prints as a\r\n.
    wxString shown = text;
    shown.Replace("\r", "\\r");
    shown.Replace("\n", "\\n");
    return shown.utf8_string();
}

// Answers every message box; the texts are kept for the checks.
class Boxes : public wxModalDialogHook {
public:
    std::vector<wxString> shown;

protected:
    // Runs before any modal dialog. Returning a value other than wxID_NONE keeps the dialog hidden
    // and makes that value its result.
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        // Message boxes record their text; any other dialog records its title.
        shown.push_back(box ? box->GetMessage() : dialog->GetTitle());
        const bool question = box && (box->GetMessageDialogStyle() & wxYES_NO);
        // Yes/no questions are answered No, and everything else OK.
        return question ? wxID_NO : wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

void CheckBoxes(Boxes& boxes, const std::string& what, const std::vector<wxString>& expected)
{
    wxString detail = "shown:";
    for (const wxString& text : boxes.shown)
        detail += " \"" + Visible(text) + "\"";
    // Compares the whole list in order, then clears it so each check sees only the boxes shown
    // since the previous one.
    Check(boxes.shown == expected, what, detail);
    boxes.shown.clear();
}

// One request made to the file chooser, as the seam in RunChecks records it.
struct ChooserCall {
    wxString title;
    wxString filter;
    long flags = 0;
};

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// Reads and drives the window's members; a friend of MainWindow.
class MainWindowProbe {
public:
    // Gives access to only the members the Windows checks need.
    explicit MainWindowProbe(MainWindow* window) : w(window) {}

    const vela::PresetBank& bank() const { return w->m_bank; }
    wxString configPath() const { return w->m_configPath; }
    wxButton* connectButton() const { return w->m_connectButton; }
    wxWindow* webLink() const { return w->m_webLink; }
    wxGauge* progress() const { return w->m_progress; }
    wxListBox* list() const { return w->m_presetList; }

    void Click(int id)
    {
        // The event is processed at the window itself, with the control found by id only as its
        // object.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(w->FindWindow(id));
        w->ProcessWindowEvent(event);
    }
    void Menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(w);
        w->ProcessWindowEvent(event);
    }
    // Stands in for ports chosen in the MIDI menu, which Wine has none of.
    void ChoosePortNames(const std::string& output, const std::string& input)
    {
        // One name each, with index 0 selected, is the port state that WriteConfig reads.
        w->m_outputPortNames = {output};
        w->m_inputPortNames = {input};
        w->m_outputPort = 0;
        w->m_inputPort = 0;
    }
    void ForgetPortNames()
    {
        w->m_outputPortNames.clear();
        w->m_inputPortNames.clear();
        // -1 marks no chosen port and undoes ChoosePortNames before the window closes.
        w->m_outputPort = -1;
        w->m_inputPort = -1;
    }

private:
    MainWindow* w;
};

namespace {

// CheckBoxes compares these texts whole, including their line breaks.
const char* const kNoMidi = "It appears that this system lacks the required MIDI connections.\n"
                            "Please connect a MIDI interface with at least\n"
                            "one input and one output, then restart the application.";
const char* const kNoPorts = "No MIDI ports available. Impossible to connect to the VELA.";

void RunChecks(Boxes& boxes)
{
    // The Config.ini the documented program uses: in "Qor VELA Editor" under
    // %APPDATA%. The checks run in a private Wine prefix; what stood there
    // before is put back at the end all the same.
    wxString appData;
    // wxGetEnv returns false when the variable is unset.
    Check(wxGetEnv("APPDATA", &appData) && !appData.empty(), "%APPDATA% is set", appData);
    const wxFileName expectedConfig(appData + "\\Qor VELA Editor\\Config.ini");
    const std::filesystem::path configFile = vela::ToFsPath(expectedConfig.GetFullPath());
    std::optional<std::vector<std::uint8_t>> savedConfig;
    std::error_code error;
    // A Config.ini already present is kept in memory and removed, so start-up finds none; it is
    // written back at the end.
    if (std::filesystem::exists(configFile, error)) {
        savedConfig = ReadAll(configFile);
        std::filesystem::remove(configFile, error);
    }

    // The 200 ms pump lets start-up's pending events run, including its message box.
    MainWindow* window = LaunchMainWindow();
    Pump(200);
    MainWindowProbe probe(window);
    CheckBoxes(boxes, "start-up says the system lacks MIDI connections", {kNoMidi});
    Check(window->OutputPortCount() == 0 && window->InputPortCount() == 0, "no MIDI ports are listed",
          wxString::Format("%d outputs, %d inputs", window->OutputPortCount(), window->InputPortCount()));

    Check(window->GetTitle() == "VELA Editor v.1.0", "window title", window->GetTitle());
    Check(window->GetSize() == wxSize(970, 520), "window size is 970 x 520",
          wxString::Format("%d x %d", window->GetSize().x, window->GetSize().y));
    // On Windows the progress bar and the web link keep their fixed places.
    Check(probe.progress()->GetPosition() == wxPoint(160, 405), "progress bar at its fixed place",
          wxString::Format("%d, %d", probe.progress()->GetPosition().x, probe.progress()->GetPosition().y));
    Check(probe.webLink()->GetPosition() == wxPoint(887, 325), "web link at its fixed place",
          wxString::Format("%d, %d", probe.webLink()->GetPosition().x, probe.webLink()->GetPosition().y));

    Check(wxFileName(probe.configPath()).SameAs(expectedConfig), "Config.ini path is under %APPDATA%",
          probe.configPath() + " vs " + expectedConfig.GetFullPath());
    Check(wxDirExists(expectedConfig.GetPath()), "start-up creates the settings folder", expectedConfig.GetPath());

    // There are no ports, so this must show only kNoPorts.
    probe.Click(ID_CONNECT);
    Pump(50);
    CheckBoxes(boxes, "CONNECT is refused without ports", {kNoPorts});
    Check(probe.connectButton()->IsEnabled(), "CONNECT stays available");
    // Refusal must leave the config file absent.
    Check(!std::filesystem::exists(configFile, error), "a refused CONNECT writes no Config.ini");

    // A bank through the chooser seam, in a folder whose name is beyond
    // ASCII: Windows paths are wide-character paths.
    std::vector<ChooserCall> calls;
    std::deque<wxString> answers;
    // Every request's title, filter and flags are recorded. Queued answers are returned in order,
    // and an empty string once the queue is empty.
    window->SetFileChooser([&](const vela::FileChooserRequest& request) {
        calls.push_back({request.title, request.filter, request.flags});
        wxString answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        return answer;
    });
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (L"vela-b\u00e4nke-" + std::to_wstring(wxGetProcessId()));
    std::filesystem::create_directories(folder);
    const std::vector<std::uint8_t> bankBytes = vela::bankFile(vela::sim::factoryBank());
    WriteAll(folder / "factory.syx", bankBytes);
    // Builds the wxString from the wide path so the non-ASCII folder name survives.
    const auto wxPath = [&](const char* name) { return wxString((folder / name).wstring()); };

    answers.push_back(wxPath("factory.syx"));
    probe.Menu(ID_IMPORT_SYSEX);
    Pump(50);
    CheckBoxes(boxes, "an import into an empty bank asks nothing", {});
    // The factory bank holds 32 presets, and the import must match its records exactly.
    Check(probe.bank().count() == 32 && probe.bank().records() == vela::sim::factoryBank().records(),
          "the imported bank holds the file's 32 presets", wxString::Format("%d presets", probe.bank().count()));
    Check(probe.list()->GetCount() == 32, "the list shows 32 presets");

    answers.push_back(wxPath("exported.syx"));
    probe.Menu(ID_EXPORT_BANK);
    // Menu handlers run inside ProcessWindowEvent, so the file can be read immediately without
    // pumping.
    Check(ReadAll(folder / "exported.syx") == bankBytes, "the exported bank equals the imported file byte for byte");
    answers.push_back(wxPath("exported.syx"));
    probe.Menu(ID_EXPORT_BANK);
    // Exporting again onto the same name must give the same bytes and leave no .part file behind.
    Check(ReadAll(folder / "exported.syx") == bankBytes && !std::filesystem::exists(folder / "exported.syx.part"),
          "an export replaces an existing file whole");

    const int selected = probe.list()->GetSelection();
    answers.push_back(wxPath("preset.syx"));
    probe.Menu(ID_EXPORT_PRESET);
    // selected is the list's selection after the import, and presetFile is given the same slot and
    // record.
    Check(selected >= 0 && ReadAll(folder / "preset.syx") == vela::presetFile(selected, probe.bank().record(selected)),
          "the selected preset is exported as a single-preset file");
    CheckBoxes(boxes, "the exports show no box", {});

    const wxString filter = "System Exclusive (*.SYX)|*.syx|All files (*.*)|*.*";
    // Import, two bank exports and one preset export make four requests.
    Check(calls.size() == 4, "the chooser was asked four times", wxString::Format("%zu", calls.size()));
    if (calls.size() == 4) {
        // calls[2] is the second bank export and is not checked separately.
        Check(calls[0].title == "Select the file to load" && calls[1].title == "Select the bank file to save" &&
                  calls[3].title == "Select the preset file to save",
              "the chooser's titles");
        bool filters = true;
        for (const ChooserCall& call : calls)
            filters = filters && call.filter == filter;
        Check(filters, "the chooser's filter", calls[0].filter);
        Check(calls[0].flags == (wxFD_OPEN | wxFD_CHANGE_DIR | wxFD_PREVIEW), "the load chooser's flags",
              wxString::Format("%#lx", calls[0].flags));
        Check(calls[1].flags == (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), "the save chooser's flags",
              wxString::Format("%#lx", calls[1].flags));
    }
    // An empty function clears the seam before the folder it pointed into is removed.
    window->SetFileChooser({});
    std::filesystem::remove_all(folder, error);

    // Config.ini as CONNECT writes it once ports are chosen: Windows line ends.
    probe.ChoosePortNames("VELA Out", "VELA In");
    Check(window->WriteConfig(), "Config.ini is written");
    // Both the section and the keys end in CR LF, with no blank or trailing lines.
    const std::string expectedText = "[MIDI PORTS]\r\nOUTPUT=VELA Out\r\nINPUT=VELA In\r\n";
    const std::vector<std::uint8_t> written = ReadAll(configFile);
    Check(std::string(written.begin(), written.end()) == expectedText,
          "Config.ini holds the ports with CR LF line ends",
          Visible(wxString::FromUTF8(std::string(written.begin(), written.end()))));
    probe.ChoosePortNames("Other Out", "VELA In");
    const std::string replacedText = "[MIDI PORTS]\r\nOUTPUT=Other Out\r\nINPUT=VELA In\r\n";
    // The path now exists from the first write, so this checks that it is replaced rather than
    // appended to.
    const bool rewritten = window->WriteConfig();
    const std::vector<std::uint8_t> replaced = ReadAll(configFile);
    Check(rewritten && std::string(replaced.begin(), replaced.end()) == replacedText,
          "a second write replaces Config.ini",
          Visible(wxString::FromUTF8(std::string(replaced.begin(), replaced.end()))));
    probe.ForgetPortNames();

    // Destroy is deferred, so the pump lets the close finish and any box it shows be recorded.
    window->Destroy();
    Pump(50);
    CheckBoxes(boxes, "closing the window shows no box", {});

    // The file left by the checks is removed first, so it is absent afterwards when nothing was
    // saved.
    std::filesystem::remove(configFile, error);
    if (savedConfig)
        WriteAll(configFile, *savedConfig);
}

class SmokeApp : public wxApp {
public:
    bool OnInit() override
    {
        if (!wxApp::OnInit())
            return false;
        // Set before any window exists, so assertions raised during start-up are reported too.
        wxSetAssertHandler(ReportAssert);
        UsePlatformConfigLayout();
        m_boxes.Register();
        // CallAfter runs the checks once the main loop is up, so events, yields and the modal hook
        // work as in a real session.
        CallAfter([this] {
            RunChecks(m_boxes);
            ExitMainLoop();
        });
        return true;
    }

private:
    Boxes m_boxes;
};

} // namespace

// NO_MAIN lets main below print the failure count after wxEntry returns.
wxIMPLEMENT_APP_NO_MAIN(SmokeApp);

int main(int argc, char** argv)
{
    const int result = wxEntry(argc, argv);
    std::printf("%d check(s) failed\n", g_failures);
    // A nonzero wxEntry result adds 1, so a run whose toolkit fails still exits nonzero: no failed
    // checks and a failed start exit 1.
    return result != 0 ? 1 + g_failures : g_failures;
}
