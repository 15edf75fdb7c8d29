#pragma once

// A look inside the real window for tests and benchmarks: reads its members
// and raises the events a user's action raises, through its routing table.
#include "device/Messages.h"
#include "ui/MainWindow.h"
#include "ui/StoredPicture.h"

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
    bool downloading() const { return w->m_bankDownload; }
    // A stored dump the panel does not show yet.
    bool panelDue() const { return w->m_panelSlotDue >= 0; }
    int inputPort() const { return w->m_inputPort; }
    int outputPort() const { return w->m_outputPort; }
    const std::vector<std::string>& inputNames() const { return w->m_inputPortNames; }
    const std::vector<std::string>& outputNames() const { return w->m_outputPortNames; }
    wxString status() const;
    wxString connectionLabel() const;
    wxString configPath() const { return w->m_configPath; }
    wxString filePath() const { return w->m_filePath; }

    vela::StoredPicture* banner() const { return w->m_banner; }
    wxListBox* list() const { return w->m_presetList; }
    wxCheckBox* bypass() const { return w->m_bypass; }
    wxCheckBox* overdrive() const { return w->m_overdrive; }
    DropDownList* effect() const { return w->m_effect; }
    wxTextCtrl* name() const { return w->m_presetName; }
    wxSlider* gain() const { return w->m_gain; }
    wxSlider* level() const { return w->m_level; }
    wxSlider* param(int k) const;
    wxStaticText* paramLabel(int k) const;
    DropDownList* setting(int k) const { return w->m_settings.at(static_cast<std::size_t>(k)); }
    wxButton* button(int id) const;
    wxGauge* progress() const { return w->m_progress; }
    wxMenu* inputMenu() const { return w->m_inputPortMenu; }
    wxMenu* outputMenu() const { return w->m_outputPortMenu; }

    // Raises the event a user's action would raise, through the routing table.
    void Click(int buttonId);
    void Menu(int menuId);
    // Opens the MIDI menu as the user does (its port lists are read again).
    void OpenMidiMenu();
    void SelectLine(int line);
    void PickEffect(int effect);
    void PickSetting(int k, int option);
    void SetSliderByUser(int id, int value);
    void ToggleByUser(int id, bool on);

    // Checks the port items of these exact names; false when one is missing.
    bool ChoosePorts(const std::string& inputName, const std::string& outputName);
    // Hands a message to the window as if the unit had sent it.
    void Receive(const vela::SysExMessage& message);
    // Applies a message directly, on the GUI thread, and takes the result as
    // the editor's new starting point, as the drain of the unit's messages does.
    void Apply(const vela::SysExMessage& message)
    {
        w->ApplyDeviceMessage(message);
        w->Settle(nullptr);
    }
    void ShowPreset(int slot, bool announce) { w->ShowPreset(slot, announce); }
    void Send(const vela::SysExMessage& message) { w->SendSysEx(message); }
    // What the window's thread event does: applies the messages waiting.
    void DrainIncoming() { w->DrainIncoming(); }
    // Routes the timer that shows a download's panel through `around`, which
    // runs the window's own handler when it calls the function it is given.
    void WrapDownloadPanelTimer(std::function<void(const std::function<void()>&)> around);
    void SetConnectedWithoutPorts(bool connected) { w->m_connected = connected; }
    // Reports an error the way RtMidi's error callback does.
    void ReportMidiError(const std::string& text);
    std::size_t waitingMessages() const;

private:
    MainWindow* w;
};
