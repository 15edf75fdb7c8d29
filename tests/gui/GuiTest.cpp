/*
 * Shared fixtures for the GUI tests: the wx event loop is pumped while a test waits, message boxes
 * and file choosers are answered from queues the test fills in advance, each test gets its window
 * and a temp folder, and the simulated unit and a private JACK server run as child processes.
 * Dialogs takes every box in order and checks it against the front expectation; WindowTest::SetUp
 * resets it, and TearDown destroys the window before checking that no expected box is left.
 * SimulatedUnit writes what it receives to a log file, which is read back on each query; JACK
 * ports are looked up through jack_lsp.
 */
#include "GuiTest.h"

#include "../rig/ChildProcess.h"
#include "../rig/UnitLog.h"
#include "device/Hex.h"
#include "device/MidiErrorsUi.h"
#include "device/MidiInbox.h"
#include "files/FileChooserUi.h"
#include "ui/Ids.h"

#include <algorithm>
#include <RtMidi.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace gui {

// The loop body runs at least once, so Pump(0) still handles pending events; the 1 ms sleep keeps
// the loop from spinning a core.
void Pump(int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < until);
}

// The condition is tested before the deadline, so one that turns true late still counts; a timeout
// is only logged, and the caller asserts on the result.
bool WaitFor(const char* what, const std::function<bool()>& condition, int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            std::cerr << "Timed out waiting for " << what << " (" << timeoutMs << " ms)\n";
            return false;
        }
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void Dialogs::Expect(const wxString& message, int answer, std::function<void()> whileShown)
{
    // Expectations are matched in the order they were queued, one per box shown.
    m_expected.push_back({message, answer, std::move(whileShown)});
}

void Dialogs::VerifyAndReset()
{
    // Any expectation still queued fails the current test; both lists are emptied so the next test
    // starts clean.
    for (const Expected& e : m_expected)
        ADD_FAILURE() << "expected message box not shown: \"" << e.message << "\"";
    m_expected.clear();
    m_shown.clear();
}

std::vector<wxString> Dialogs::shownMessages() const
{
    std::vector<wxString> messages;
    for (const Shown& s : m_shown)
        messages.push_back(s.message);
    return messages;
}

int Dialogs::Enter(wxDialog* dialog)
{
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    Shown shown;
    // A dialog that is not a message box is recorded by its title, with style 0.
    shown.message = box ? box->GetMessage() : dialog->GetTitle();
    shown.caption = dialog->GetTitle();
    shown.style = box ? box->GetMessageDialogStyle() : 0;
    m_shown.push_back(shown);

    const bool question = (shown.style & wxYES_NO) != 0;
    // An unexpected box fails the test but still gets an answer, No to a yes/no question and OK
    // otherwise, so the code under test carries on.
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << shown.message << "\"";
        return question ? wxID_NO : wxID_OK;
    }
    // Copied out before the pop, so the answer and the callback stay valid; the callback runs
    // while the box counts as open, before the answer returns.
    const Expected expected = m_expected.front();
    m_expected.pop_front();
    EXPECT_EQ(shown.message, expected.message);
    if (expected.whileShown)
        expected.whileShown();
    return expected.answer;
}

Dialogs& dialogs()
{
    // Created and registered on first use, then kept for the whole run.
    static Dialogs* hook = [] {
        auto* created = new Dialogs();
        created->Register();
        return created;
    }();
    return *hook;
}

ScriptedChooser::ScriptedChooser(MainWindow* window)
{
    if (window)
        AttachTo(window);
}

void ScriptedChooser::AttachTo(MainWindow* window)
{
    m_window = window;
    // The lambda holds this, so every window the chooser is attached to calls back into it; each
    // request is recorded before it is answered, and an empty queue fails and answers with an
    // empty string, that is, Cancel.
    window->SetFileChooser([this](const vela::FileChooserRequest& request) {
        m_calls.push_back({request.title, request.filter, request.defaultExtension, request.defaultName,
                           request.defaultFolder, request.flags});
        if (m_answers.empty()) {
            ADD_FAILURE() << "unexpected file chooser: " << request.title;
            return wxString();
        }
        wxString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

ScriptedChooser::~ScriptedChooser()
{
    // The window is given an empty chooser so it no longer calls this one.
    if (m_window)
        m_window->SetFileChooser({});
    for (const wxString& left : m_answers)
        ADD_FAILURE() << "file chooser was not opened for " << left;
}

void WindowTest::SetUp()
{
    std::random_device random;
    // A random number in the folder name keeps tests from sharing or meeting an earlier run's
    // folder.
    m_folder = std::filesystem::temp_directory_path() / ("vela-gui-" + std::to_string(random()));
    std::filesystem::create_directories(m_folder);
    // Clears anything an earlier test left behind.
    dialogs().VerifyAndReset();
}

MainWindow* WindowTest::MakeWindow()
{
    m_window = new MainWindow(nullptr, wxID_ANY, MainWindow::kTitle, wxDefaultPosition, wxSize(970, 520),
                              wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    // Settings and history go into the test folder, never the user's own.
    m_window->SetConfigPath(wxString((m_folder / "Config.ini").string()));
    m_window->SetHistoryFolder(wxString((m_folder / "history").string()));
    m_window->Show();
    m_probe = std::make_unique<MainWindowProbe>(m_window);
    // Lets the new window show and lay out before the test drives it.
    Pump(20);
    return m_window;
}

void WindowTest::DestroyWindow()
{
    if (!m_window)
        return;
    // Destroy takes effect later, from the event loop; the pump below lets it finish.
    m_window->Destroy();
    m_window = nullptr;
    m_probe.reset();
    Pump(20);
}

void WindowTest::TearDown()
{
    // Closing the window says DISCONNECT's goodbye; no box may be pending.
    DestroyWindow();
    dialogs().VerifyAndReset();
    std::error_code error;
    // Owner permissions are added back first so remove_all can enter folders a test left locked;
    // errors in either step are ignored.
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    std::filesystem::remove_all(m_folder, error);
}

SimulatedUnit::SimulatedUnit(std::vector<std::string> options, const std::string& name)
{
    static int counter = 0;
    // A given name lets a unit come back under its old ports; otherwise the process id and a
    // counter keep names apart.
    m_name = name.empty() ? "Unit" + std::to_string(getpid()) + "-" + std::to_string(++counter) : name;
    // A unit coming back takes its old ports' names only once they are gone.
    EXPECT_TRUE(WaitFor(
        "the earlier unit's ports to go",
        [&] { return !JackPortExists(m_name + " Out:port") && !JackPortExists(m_name + " In:port"); }, 5000));
    const auto dir = std::filesystem::temp_directory_path();
    m_log = dir / (m_name + ".log");
    const auto ready = dir / (m_name + ".ready");
    std::filesystem::remove(m_log);
    std::filesystem::remove(ready);

    std::vector<std::string> args = {VELA_UNIT_SIM_PATH, "--api",   "jack",        "--name", m_name, "--log",
                                     m_log.string(),     "--ready", ready.string()};
    args.insert(args.end(), options.begin(), options.end());

    m_pid = rig::StartChild(args);
    const bool started = WaitFor(
        "the simulated unit's ports", [&] { return std::filesystem::exists(ready); }, 5000);
    EXPECT_TRUE(started) << "the simulated unit did not open its ports";
    std::filesystem::remove(ready);
}

SimulatedUnit::~SimulatedUnit()
{
    // A clean exit takes the unit's ports off the JACK graph at once.
    Stop();
    std::error_code error;
    std::filesystem::remove(m_log, error);
}

void SimulatedUnit::Stop()
{
    rig::StopChild(m_pid);
}

void SimulatedUnit::Kill()
{
    rig::KillChild(m_pid);
}

std::vector<SimulatedUnit::Logged> SimulatedUnit::received() const
{
    std::vector<Logged> messages;
    // The whole log is parsed on each call, keeping only lines marked received, decoded from hex.
    for (const rig::UnitLogLine& line : rig::ReadUnitLog(m_log.string()))
        if (line.received)
            messages.push_back({line.ms, vela::fromHex(line.hex)});
    return messages;
}

std::vector<vela::SysExMessage> SimulatedUnit::receivedMessages() const
{
    std::vector<vela::SysExMessage> messages;
    for (const Logged& logged : received())
        messages.push_back(logged.bytes);
    return messages;
}

std::size_t SimulatedUnit::sentCount() const
{
    const std::vector<rig::UnitLogLine> lines = rig::ReadUnitLog(m_log.string());
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const rig::UnitLogLine& line) { return !line.received; }));
}

bool SimulatedUnit::WaitForReceived(std::size_t count, int timeoutMs) const
{
    return WaitFor(
        "messages at the simulated unit", [&] { return received().size() >= count; }, timeoutMs);
}

std::vector<SimulatedUnit::Logged> SimulatedUnit::ReceivedSinceMark(std::size_t atLeast)
{
    // With atLeast, waits for that many messages past the mark: mark 10 and atLeast 3 wait for 13.
    if (atLeast)
        WaitForReceived(m_mark + atLeast);
    // A short pump lets messages still in transit reach the log before it is read.
    Pump(60);
    auto all = received();
    // The min keeps the slice inside a log shorter than the mark; the mark then moves to the end,
    // so the next call returns only newer messages.
    std::vector<Logged> since(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_mark, all.size())), all.end());
    m_mark = all.size();
    return since;
}

std::vector<vela::SysExMessage> SimulatedUnit::MessagesSinceMark(std::size_t atLeast)
{
    std::vector<vela::SysExMessage> messages;
    for (Logged& logged : ReceivedSinceMark(atLeast))
        messages.push_back(std::move(logged.bytes));
    return messages;
}

PrivateJackServer::PrivateJackServer()
{
    static int counter = 0;
    // The process id and a counter give each server a name of its own.
    m_name = "vela-private-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    const char* previous = std::getenv("JACK_DEFAULT_SERVER");
    // The earlier value is kept for the destructor; when none was set it is kept as an empty
    // string.
    m_previous = previous ? previous : "";
    Start();
}

void PrivateJackServer::Restart()
{
    Kill();
    Start();
}

void PrivateJackServer::Start()
{
    // A dummy backend at 48000 Hz with 512-frame periods, so one period is 512 / 48000 = 10.667
    // ms, the default of JackPeriodMs.
    m_pid = rig::StartChild({"jackd", "-n", m_name, "--realtime", "-d", "dummy", "-r", "48000", "-p", "512"});
    // jack_lsp exits with status 0 once it can reach the named server, which serves as the
    // readiness probe.
    const std::string probe = "jack_lsp -s " + m_name + " >/dev/null 2>&1";
    EXPECT_TRUE(WaitFor(
        "the private JACK server", [&] { return std::system(probe.c_str()) == 0; }, 5000))
        << "jackd did not start";
    // Set only after the server answers, so JACK clients opened later in this process connect to
    // it.
    setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
}

PrivateJackServer::~PrivateJackServer()
{
    Kill();
    setenv("JACK_DEFAULT_SERVER", m_previous.c_str(), 1);
}

// Stopped as a user stops it; killed outright only if it will not go.
void PrivateJackServer::Kill()
{
    rig::StopChild(m_pid);
}

struct VirtualPorts::Impl {
    std::vector<std::unique_ptr<RtMidiOut>> outs;
    std::vector<std::unique_ptr<RtMidiIn>> ins;
};

VirtualPorts::VirtualPorts(const std::string& client, int outputs, int inputs) : m_impl(std::make_unique<Impl>())
{
    // Each port gets its own JACK client, named from client, "Out" or "In" and its index, with one
    // virtual port called "port"; the ports last as long as this object.
    for (int i = 0; i < outputs; ++i) {
        auto out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, client + " Out" + std::to_string(i));
        out->openVirtualPort("port");
        m_impl->outs.push_back(std::move(out));
    }
    for (int i = 0; i < inputs; ++i) {
        auto in = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, client + " In" + std::to_string(i));
        in->openVirtualPort("port");
        m_impl->ins.push_back(std::move(in));
    }
}

VirtualPorts::~VirtualPorts() = default;

double JackPeriodMs()
{
    const char* period = std::getenv("VELA_JACK_PERIOD_MS");
    // The variable overrides the default, which matches the private server's 512 frames at 48 kHz.
    return period ? std::atof(period) : 10.667;
}

bool JackPortExists(const std::string& port)
{
    FILE* list = popen("jack_lsp 2>/dev/null", "r");
    if (!list)
        return false;
    char line[512];
    bool found = false;
    // Each line of jack_lsp is stripped of its line ending and compared whole with the full port
    // name; a jack_lsp that cannot start gives false.
    while (std::fgets(line, sizeof line, list)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        found |= name == port;
    }
    pclose(list);
    return found;
}

bool JackAvailable()
{
    // Only checks that the variable is set; its value is not read.
    return std::getenv("VELA_JACK_SERVER") != nullptr;
}

} // namespace gui
