#pragma once

// Helpers for tests that drive the real window: the event loop, message
// boxes answered through the toolkit's modal dialog hook, a look inside
// MainWindow, and the simulated unit on the private JACK server.
#include "device/Messages.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <wx/modalhook.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxGauge;
class wxListBox;
class wxMenu;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

namespace gui {

// Runs the event loop for a while, or until a condition holds.
void Pump(int milliseconds);
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000);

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
    long flags = 0;
};
class ScriptedChooser {
public:
    ScriptedChooser();
    ~ScriptedChooser();
    void Answer(const wxString& path) { m_answers.push_back(path); }
    const std::vector<ChooserCall>& calls() const { return m_calls; }

private:
    std::deque<wxString> m_answers;
    std::vector<ChooserCall> m_calls;
};

} // namespace gui

// Reads and drives the window's members; a friend of MainWindow.
class MainWindowProbe {
public:
    explicit MainWindowProbe(MainWindow* window) : w(window) {}

    MainWindow* window() const { return w; }
    const vela::PresetBank& bank() const { return w->m_bank; }
    bool connected() const { return w->m_connected; }
    bool inputOpen() const { return w->m_inputOpen; }
    bool outputOpen() const { return w->m_outputOpen; }
    bool timerRunning() const { return w->m_connectTimer.IsRunning(); }
    int inputPort() const { return w->m_inputPort; }
    int outputPort() const { return w->m_outputPort; }
    const std::vector<std::string>& inputNames() const { return w->m_inputPortNames; }
    const std::vector<std::string>& outputNames() const { return w->m_outputPortNames; }
    wxString status() const;
    wxString connectionLabel() const;
    wxString configPath() const { return w->m_configPath; }
    wxString filePath() const { return w->m_filePath; }

    wxListBox* list() const { return w->m_presetList; }
    wxCheckBox* bypass() const { return w->m_bypass; }
    wxCheckBox* overdrive() const { return w->m_overdrive; }
    wxComboBox* effect() const { return w->m_effect; }
    wxTextCtrl* name() const { return w->m_presetName; }
    wxSlider* gain() const { return w->m_gain; }
    wxSlider* level() const { return w->m_level; }
    wxSlider* param(int k) const;
    wxStaticText* paramLabel(int k) const;
    SettingChoice* setting(int k) const { return w->m_settings.at(static_cast<std::size_t>(k)); }
    wxButton* button(int id) const;
    wxGauge* progress() const { return w->m_progress; }
    wxMenu* inputMenu() const { return w->m_inputPortMenu; }
    wxMenu* outputMenu() const { return w->m_outputPortMenu; }

    // Raises the event a user's action would raise, through the routing table.
    void Click(int buttonId);
    void Menu(int menuId);
    void SelectLine(int line);
    void PickEffect(int effect);
    void PickSetting(int k, int option);
    void SetSliderByUser(int id, int value);
    void ToggleByUser(int id, bool on);

    // Checks the port items of these exact names.
    void ChoosePorts(const std::string& inputName, const std::string& outputName);
    // Hands a message to the window as if the unit had sent it.
    void Receive(const vela::SysExMessage& message);
    // Applies a message directly, on the GUI thread.
    void Apply(const vela::SysExMessage& message) { w->ApplyDeviceMessage(message); }
    void ShowPreset(int slot, bool announce) { w->ShowPreset(slot, announce); }
    void SetConnectedWithoutPorts(bool connected) { w->m_connected = connected; }
    // Reports an error the way RtMidi's error callback does.
    void ReportMidiError(const std::string& text);
    std::size_t waitingMessages() const;

private:
    MainWindow* w;
};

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
    void Stop(); // SIGTERM: it says goodbye with LinkControl 0
    void Kill(); // SIGKILL: gone without a word
    bool running() const { return m_pid > 0; }

private:
    std::string m_name;
    std::filesystem::path m_log;
    int m_pid = -1;
};

// A JACK server of the test's own, which the test may stop. While it lives,
// new MIDI clients of this process (and the units it starts) use it.
class PrivateJackServer {
public:
    PrivateJackServer();
    ~PrivateJackServer();
    void Kill();
    const std::string& name() const { return m_name; }

private:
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
std::string HexOf(const vela::SysExMessage& bytes);
vela::SysExMessage FromHex(const std::string& text);

} // namespace gui
