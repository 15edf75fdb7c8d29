#pragma once

// Helpers for tests that drive the real window: the event loop, message
// boxes answered through the toolkit's modal dialog hook, a look inside
// MainWindow, and the simulated unit on the private JACK server.
#include "../probe/MainWindowProbe.h"
#include "device/Messages.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Failures show texts as texts.
inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_str() << '"';
}

namespace gui {

// Runs the event loop for a while, or until a condition holds. A wait that
// runs out says what it waited for.
void Pump(int milliseconds);
bool WaitFor(const char* what, const std::function<bool()>& condition, int timeoutMs = 3000);

// Answers every modal box the program shows, checking its text against the
// next expected one. A box nobody expected fails the test (and is closed
// with OK or No, so that the program goes on without a change).
class Dialogs : public wxModalDialogHook {
public:
    struct Shown {
        wxString message;
        wxString caption;
        long style = 0;
    };

    void Expect(const wxString& message, int answer = wxID_OK, std::function<void()> whileShown = {});
    void ExpectYes(const wxString& message) { Expect(message, wxID_YES); }
    void ExpectNo(const wxString& message) { Expect(message, wxID_NO); }
    // Fails the test for any expected box that did not appear; clears all.
    void VerifyAndReset();

    const std::vector<Shown>& shown() const { return m_shown; }
    std::vector<wxString> shownMessages() const;
    void clearShown() { m_shown.clear(); }
    bool pending() const { return !m_expected.empty(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    struct Expected {
        wxString message;
        int answer;
        std::function<void()> whileShown; // runs as if the box were on screen
    };
    std::deque<Expected> m_expected;
    std::vector<Shown> m_shown;
};

Dialogs& dialogs();

// The file chooser answered by the test, with what it was asked.
struct ChooserCall {
    wxString title;
    wxString filter;
    wxString defaultExtension;
    wxString defaultName;
    wxString defaultFolder;
    long flags = 0;
};
class ScriptedChooser {
public:
    explicit ScriptedChooser(MainWindow* window = nullptr);
    ~ScriptedChooser();
    void AttachTo(MainWindow* window);
    void Answer(const wxString& path) { m_answers.push_back(path); }
    const std::vector<ChooserCall>& calls() const { return m_calls; }

private:
    std::deque<wxString> m_answers;
    std::vector<ChooserCall> m_calls;
    wxWeakRef<MainWindow> m_window;
};

} // namespace gui

namespace gui {

// A fresh window with the settings file in a private folder; destroyed by
// the fixture.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MainWindow* MakeWindow();
    MainWindowProbe& probe() { return *m_probe; }
    const std::filesystem::path& folder() const { return m_folder; }
    void DestroyWindow();

    MainWindow* m_window = nullptr;
    std::unique_ptr<MainWindowProbe> m_probe;
    std::filesystem::path m_folder;
};

// The simulated unit as a child process on the private JACK server.
class SimulatedUnit {
public:
    // A new unit; with a name, one that takes the ports of an earlier one.
    explicit SimulatedUnit(std::vector<std::string> options = {}, const std::string& name = {});
    ~SimulatedUnit();
    SimulatedUnit(const SimulatedUnit&) = delete;
    SimulatedUnit& operator=(const SimulatedUnit&) = delete;

    const std::string& name() const { return m_name; }
    struct Logged {
        double ms;
        vela::SysExMessage bytes;
    };
    // What the unit received, in order, with the time it arrived.
    std::vector<Logged> received() const;
    std::vector<vela::SysExMessage> receivedMessages() const;
    bool WaitForReceived(std::size_t count, int timeoutMs = 3000) const;
    // How many messages the unit has sent.
    std::size_t sentCount() const;
    // What arrived since the last call (or MarkReceived): at least atLeast
    // messages, waited for; with none asked, what came in a short pump.
    std::vector<Logged> ReceivedSinceMark(std::size_t atLeast = 0);
    std::vector<vela::SysExMessage> MessagesSinceMark(std::size_t atLeast = 0);
    void MarkReceived() { m_mark = received().size(); }
    void Stop(); // SIGTERM: it says goodbye with LinkControl 0
    void Kill(); // SIGKILL: gone without a word
    bool running() const { return m_pid > 0; }

private:
    std::string m_name;
    std::filesystem::path m_log;
    int m_pid = -1;
    std::size_t m_mark = 0;
};

// A JACK server of the test's own, which the test may stop. While it lives,
// new MIDI clients of this process (and the units it starts) use it.
class PrivateJackServer {
public:
    PrivateJackServer();
    ~PrivateJackServer();
    void Kill();
    // Starts it again under the same name, as a user restarts the server.
    void Restart();
    const std::string& name() const { return m_name; }

private:
    void Start();
    std::string m_name;
    std::string m_previous;
    int m_pid = -1;
};

// Test-owned virtual ports, to give the window ports to find at start-up.
class VirtualPorts {
public:
    VirtualPorts(const std::string& client, int outputs, int inputs);
    ~VirtualPorts();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

bool JackAvailable();
// Whether the JACK server lists a port of this full name now.
bool JackPortExists(const std::string& port);
// JACK delivers MIDI on period boundaries: a pause between two messages
// arrives shortened by up to one period.
double JackPeriodMs();

} // namespace gui
