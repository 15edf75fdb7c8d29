#pragma once

#include "device/IncomingQueue.h"
#include "device/LinkRules.h"
#include "device/Messages.h"
#include "editor/PanelRules.h"
#include "editor/UndoHistory.h"
#include "editor/UnitMirror.h"
#include "files/BankHistory.h"
#include "files/FileChooserUi.h"
#include "model/PresetBank.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class RtMidiIn;
class RtMidiOut;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxGauge;
class wxListBox;
class wxMenu;
class wxMenuEvent;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class wxThreadEvent;

namespace vela {
class BackendWatch;
class MidiErrorSink;
class MidiInbox;
class StoredPicture;
} // namespace vela

// The effect and setting choices: native read-only drop-down lists, which
// screen readers see as combo boxes with their options. GTK draws a read-only
// wxComboBox as an entry beside a button, which costs about ten times as much
// to update and to enable or disable as its plain drop-down list (wxChoice),
// and a received preset updates sixteen of them; there the list is a
// wxChoice, whose button and padding the window's style narrows so that the
// option text fits 80 pixels. Windows keeps the read-only combo box.
#ifdef __WXGTK__
using DropDownList = wxChoice;
#else
using DropDownList = wxComboBox;
#endif

// The program's only top-level window. It owns the controls, the bank, the
// MIDI objects and the link state for the whole run; its handlers live in the
// folder of their subsystem (editor/, device/, files/, app/, ui/).
class MainWindow : public wxFrame {
public:
    static const wxString kTitle; // "VELA Editor v.1.0"
    static const wxSize kSize;    // fixed: the layout is drawn for it

    MainWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
               long style, const wxString& name = kTitle);
    ~MainWindow() override;

    // Settings file (app/SettingsUi.cpp).
    bool ReadConfig();
    bool WriteConfig();
    void SetConfigPath(const wxString& path) { m_configPath = path; }
    int OutputPortCount() const { return m_outputPortCount; }
    int InputPortCount() const { return m_inputPortCount; }

    // Message boxes shared by every handler.
    void ShowError(const wxString& text);
    bool AskYesNo(const wxString& text);

    // The link to the unit (device/).
    void SendSysEx(const std::uint8_t* bytes, std::size_t length);
    void SendSysEx(const vela::SysExMessage& message) { SendSysEx(message.data(), message.size()); }
    void Disconnect();
    bool OpenInputPort();
    bool OpenOutputPort();
    void ApplyDeviceMessage(vela::SysExMessage message);
    static void OnMidiInput(double timeStamp, std::vector<unsigned char>* message, void* userData);

    // The preset editor (editor/).
    void ShowPreset(int slot, bool announce);
    void ApplyEffect(int effect, bool announce);

    // .syx files (files/).
    // `suggestedName`: the file name the chooser offers for a save.
    bool ChooseSysExFile(bool isBank, bool forSave, const wxString& suggestedName = wxEmptyString,
                         const wxString& startFolder = wxEmptyString);
    // Imports this file with the questions of File > Import SysEx, without
    // the chooser (the file named on the command line).
    void ImportSysExFile(const wxString& path);
    // Puts another file chooser in place of the toolkit's (tests); an empty
    // one restores the toolkit's.
    void SetFileChooser(vela::FileChooser chooser);

    // Where banks are kept before they are replaced (editor/EditHistoryUi.cpp).
    void SetHistoryFolder(const wxString& folder);

    // The name a screen reader says for a control (GTK: its accessible
    // object's name; elsewhere the native controls take it from the caption
    // placed before them, and this does nothing).
    static void NameForScreenReaders(wxWindow* control, const wxString& name);

protected:
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;

private:
    friend class MainWindowProbe; // tests and benchmarks look at the controls and state

    void BuildMenus();
    void FitFontToLayout();
    void BuildControls();
    void StyleForAnyTheme();
    void NameControlsForScreenReaders();
    void PlaceFixedControls();
    void FillChoicesFromCatalogue();
    void DiscoverPorts();
    // Makes the MIDI objects on the first back end that works (again).
    void StartMidiBackend();
    // Reads the port lists again and shows them, keeping the checked ports by
    // name; says which checked port is no longer there (empty: still there).
    struct PortsGone {
        std::string input;
        std::string output;
    };
    PortsGone FollowSystemPorts();
    void OnMenuOpen(wxMenuEvent& event);
    void SetStatus(const wxString& text);

    // Handlers, routed by the static event table.
    void OnConnectTimer(wxTimerEvent& event);
    void OnConnect(wxCommandEvent& event);
    void OnDisconnect(wxCommandEvent& event);
    void OnWritePreset(wxCommandEvent& event);
    void OnInitPreset(wxCommandEvent& event);
    void OnUploadBank(wxCommandEvent& event);
    void OnDownload(wxCommandEvent& event);
    void OnMovePreset(wxCommandEvent& event);
    void OnImportSysEx(wxCommandEvent& event);
    void OnExportSysEx(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnPresetSelected(wxCommandEvent& event);
    void OnPresetControl(wxCommandEvent& event);
    void OnSettingSelected(wxCommandEvent& event);
    void OnEffectSelected(wxCommandEvent& event);
    void OnPresetNameMaxLength(wxCommandEvent& event);
    void OnIncomingMessages(wxThreadEvent& event);

    // Incoming messages wait while the GUI thread is inside a message, a
    // pause or an upload, and are then applied one at a time, in order.
    class IncomingHold;
    // In a burst of dumps (the waiting messages drained, a bank imported)
    // each dump updates its list line, and the panel is filled once, for the
    // last one, when the outermost burst ends.
    class PanelBurst;
    class DrainUnderWay;
    void DrainIncoming();
    void WakeIncoming();
    void StoreDump(const vela::Incoming& incoming);
    void ConnectionEstablished(const std::string& version);
    void PauseShowingProgress(int milliseconds);

    // The link's state and the controls it shows; the one place that sets
    // m_connected. CloseLink drops the link, with or without telling the unit.
    void SetLinkState(vela::LinkState state);
    void CloseLink(bool goodbye);
    enum class SendResult { Sent, Dropped, Unsendable, Failed };
    SendResult TrySend(const std::uint8_t* bytes, std::size_t length);

    // Preset editor helpers.
    int SelectedSlot() const;
    vela::PanelValues PanelFromControls() const;
    void ShowEffect(const vela::EffectView& view);
    void Relabel(wxStaticText* label, const std::string& text);
    void ShowPanel(const vela::PanelValues& values, const vela::EffectView& effect);

    // Undo, the bank history and the edit marks (editor/EditHistoryUi.cpp).
    vela::EditorState CaptureState() const;
    // Takes the editor as it is now as the new starting point; with `what`,
    // the change since the last one is a step that can be undone.
    void Settle(const char* what, const std::string& mergeKey = {});
    void RestoreState(const vela::EditorState& target);
    void SaveToHistory(const vela::PresetBank& bank);
    void BankAboutToBeReplaced();
    bool PanelIsEdited() const;
    void UpdateEditMarks();
    void ShowEditMarks(const vela::EditorState& state);
    bool ConfirmLosingEdits();
    void FollowScreen();
    void OnUndo(wxCommandEvent& event);
    void OnRestoreFromHistory(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnNameTyped(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    // Settings file and ports (Part of the shell).
    wxString m_configPath;
    std::unique_ptr<RtMidiOut> m_midiOut;
    std::unique_ptr<RtMidiIn> m_midiIn;
    std::unique_ptr<vela::BackendWatch> m_backendWatch; // whether their back end still runs
    int m_outputPortCount = 0;
    int m_inputPortCount = 0;
    std::vector<std::string> m_outputPortNames;
    std::vector<std::string> m_inputPortNames;
    int m_outputPort = -1;
    int m_inputPort = -1;

    // Link state. m_connected is true exactly in the Connected state.
    vela::LinkState m_linkState = vela::LinkState::Disconnected;
    bool m_inputOpen = false;
    bool m_outputOpen = false;
    bool m_connected = false;
    bool m_callbackSet = false;
    bool m_sendFailed = false;
    int m_connectTicks = 0;
    wxTimer m_connectTimer;
    std::unique_ptr<vela::MidiInbox> m_inbox;
    std::unique_ptr<vela::MidiErrorSink> m_midiErrors;
    int m_incomingHolds = 0;
    bool m_draining = false;       // DrainIncoming's loop is under way
    bool m_toldOfOverflow = false; // once a link
    bool m_inPanelBurst = false;
    int m_panelSlotDue = -1; // the dump the panel shows when the burst ends, or -1
    void ShowDuePanel();
    // While a bank arrives the panel waits for a pause in the dumps (the
    // timer), or for the last one. True when the due panel is left to the
    // timer (started again with every dump).
    wxTimer m_downloadPanelTimer;
    vela::DownloadPanelPace m_downloadPanelPace;
    bool DeferPanelWhileDownloading();
    void OnDownloadPanelTimer(wxTimerEvent& event);

    // The presets.
    vela::PresetBank m_bank;
    wxString m_filePath;
    wxString m_lastExtension; // of the last chosen file: preselects the chooser's filter
    vela::FileChooser m_fileChooser;

    // Undo, the bank history and what the unit holds.
    static constexpr int kMarkField = 1; // the status bar's second field
    vela::UndoHistory m_undo;
    vela::EditorState m_lastState;
    vela::UnitMirror m_unit;
    std::unique_ptr<vela::BankHistory> m_history;
    bool m_historyWarned = false;
    bool m_fromUnit = false;        // the message being applied came from the unit
    bool m_bankDownload = false;    // a BankRequest's dumps are arriving
    bool m_presetRequested = false; // a PresetRequest waits for its dump

    // Menus.
    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_editMenu = nullptr;
    wxMenu* m_exportMenu = nullptr;
    wxMenu* m_midiMenu = nullptr;
    wxMenu* m_inputPortMenu = nullptr;
    wxMenu* m_outputPortMenu = nullptr;
    wxMenu* m_helpMenu = nullptr;

    // The controls' parent: the window itself, or, under GTK on a screen too
    // small for the fixed layout, a scrolled area filling the window.
    wxWindow* m_content = nullptr;
    wxSize m_laidOutFor; // the client size of the last layout after a size event

    // Controls, in creation (and tab) order.
    vela::StoredPicture* m_banner = nullptr;
    wxButton* m_connectButton = nullptr;
    wxButton* m_disconnectButton = nullptr;
    wxStaticText* m_connectionLabel = nullptr;
    wxListBox* m_presetList = nullptr;
    wxCheckBox* m_bypass = nullptr;
    wxCheckBox* m_overdrive = nullptr;
    DropDownList* m_effect = nullptr;
    wxTextCtrl* m_presetName = nullptr;
    wxSlider* m_gain = nullptr;
    wxSlider* m_level = nullptr;
    wxStaticText* m_param1Label = nullptr;
    wxSlider* m_param1 = nullptr;
    wxStaticText* m_param2Label = nullptr;
    wxSlider* m_param2 = nullptr;
    wxStaticText* m_param3Label = nullptr;
    wxSlider* m_param3 = nullptr;
    std::array<DropDownList*, 15> m_settings{};
    wxButton* m_moveUpButton = nullptr;
    wxButton* m_moveDownButton = nullptr;
    wxButton* m_initPresetButton = nullptr;
    wxButton* m_downloadPresetButton = nullptr;
    wxButton* m_downloadBankButton = nullptr;
    wxButton* m_writePresetButton = nullptr;
    wxButton* m_uploadBankButton = nullptr;
    wxGauge* m_progress = nullptr;
    wxWindow* m_webLink = nullptr;
    // Each caption and the control it names, for screen readers.
    std::vector<std::pair<wxStaticText*, wxWindow*>> m_captioned;
    // The size of each parameter caption's text, measured once.
    std::map<std::string, wxSize> m_captionSizes;

    wxDECLARE_EVENT_TABLE();
};
