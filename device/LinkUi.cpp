// MainWindow's link to the unit: connect, time-out, disconnect and sending.
// The rules (states, controls, clock, which port to open) are in LinkRules.
#include "app/ConfigFile.h"
#include "app/Texts.h"
#include "device/IncomingHoldUi.h"
#include "device/LinkRules.h"
#include "device/MidiErrorsUi.h"
#include "device/MidiInbox.h"
#include "device/PortNamesUi.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <RtMidi.h>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

const char* const kInputPortName = "RtMidi Input";
const char* const kOutputPortName = "RtMidi Output";

// The position of the checked radio item of a port submenu, or `current`.
int CheckedPort(const wxMenu* menu, int baseId, int current)
{
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i)
        if (menu->IsChecked(baseId + static_cast<int>(i)))
            return static_cast<int>(i);
    return current;
}

// Opens the checked port under the program's port name, found as the ports
// are numbered now. With the error callback installed RtMidi reports a
// failed open there instead of throwing; the catch stays for a back end that
// still throws.
template <typename Midi>
bool OpenChosenPort(Midi& midi, int checked, const std::string& name, const char* portName, bool cutSuffix,
                    vela::MidiErrorSink& errors)
{
    midi.closePort();
    errors.clear();
    bool opened = false;
    try {
        const int number = vela::portToOpen(checked, name, vela::portNamesNow(midi, cutSuffix));
        if (number >= 0) {
            midi.openPort(static_cast<unsigned int>(number), portName);
            opened = midi.isPortOpen() && !errors.take();
        }
    } catch (const RtMidiError&) {
        opened = false;
    }
    if (!opened)
        midi.closePort();
    return opened;
}

} // namespace

void MainWindow::OnConnect(wxCommandEvent&)
{
    // The lists as the system has them now: a checked port that has gone is
    // said once, instead of two failed opens and a time-out.
    const PortsGone gone = FollowSystemPorts();
    if (!gone.input.empty() || !gone.output.empty()) {
        const std::string names = gone.input.empty()    ? gone.output
                                  : gone.output.empty() ? gone.input
                                                        : gone.input + ", " + gone.output;
        ShowError(wxString::Format(vela::text::kPortGone, wxString::FromUTF8(names)));
        return;
    }

    m_inputPort = CheckedPort(m_inputPortMenu, ID_INPUT_PORT_BASE, m_inputPort);
    m_outputPort = CheckedPort(m_outputPortMenu, ID_OUTPUT_PORT_BASE, m_outputPort);

    if (m_inputPortCount < 1 || m_outputPortCount < 1) {
        ShowError(vela::text::kNoPorts);
        return;
    }
    if (!WriteConfig())
        ShowError(vela::text::kConfigNotSaved);

    SetLinkState(vela::LinkState::Connecting);
    m_midiIn->closePort();
    m_inputOpen = false;
    m_midiOut->closePort();
    m_outputOpen = false;
    m_sendFailed = false;
    m_toldOfOverflow = false;

    m_inputOpen = OpenInputPort();
    m_outputOpen = OpenOutputPort();

    {
        // The unit's answer waits until the handshake has gone out.
        IncomingHold hold(*this);
        SendSysEx(vela::linkControl(vela::kLinkOpen));
        wxMilliSleep(vela::kVersionRequestPauseMs);
        SendSysEx(vela::versionRequest());
    }

    m_connectTicks = 0;
    m_connectTimer.Start(vela::kConnectTickMs, wxTIMER_CONTINUOUS);
}

void MainWindow::OnDisconnect(wxCommandEvent&)
{
    Disconnect();
}

void MainWindow::OnConnectTimer(wxTimerEvent&)
{
    if (!vela::endsConnectAttempt(++m_connectTicks))
        return;
    m_connectTimer.Stop();
    Disconnect();
    ShowError(vela::text::kConnectionFailed);
    m_connectButton->Enable();
}

bool MainWindow::OpenInputPort()
{
    const std::string& name = m_inputPortNames.at(static_cast<std::size_t>(m_inputPort));
    if (!OpenChosenPort(*m_midiIn, m_inputPort, name, kInputPortName, true, *m_midiErrors)) {
        ShowError(wxString::Format(vela::text::kCannotOpenInput, wxString::FromUTF8(name)));
        return false;
    }
    m_midiIn->ignoreTypes(false, false, false);
    // RtMidi keeps the first registration; setting it again would only warn.
    if (!m_callbackSet) {
        m_midiIn->setCallback(&MainWindow::OnMidiInput, m_inbox.get());
        m_callbackSet = true;
    }
    return true;
}

bool MainWindow::OpenOutputPort()
{
    const std::string& name = m_outputPortNames.at(static_cast<std::size_t>(m_outputPort));
    if (!OpenChosenPort(*m_midiOut, m_outputPort, name, kOutputPortName, false, *m_midiErrors)) {
        ShowError(wxString::Format(vela::text::kCannotOpenOutput, wxString::FromUTF8(name)));
        return false;
    }
    return true;
}

void MainWindow::SendSysEx(const std::uint8_t* bytes, std::size_t length)
{
    if (TrySend(bytes, length) == SendResult::Unsendable)
        ShowError(vela::text::kUnsendablePreset);
}

MainWindow::SendResult MainWindow::TrySend(const std::uint8_t* bytes, std::size_t length)
{
    if (!m_outputOpen || !m_inputOpen)
        return SendResult::Dropped;
    // A byte above 127 inside the message would cut it short on the wire and
    // leave the unit with a corrupt preset: such a message never leaves.
    if (!vela::carriesOnlyDataBytes(bytes, length))
        return SendResult::Unsendable;

    // Anything RtMidi reported since the last send counts against the link
    // too: on ALSA a vanished port shows up only as such a report.
    std::optional<std::string> failure;
    try {
        m_midiOut->sendMessage(bytes, length);
        failure = m_midiErrors->take();
    } catch (const RtMidiError& error) {
        failure = error.getMessage();
    }
    if (!failure) {
        // What the unit now holds and shows, for the edit marks and undo.
        const vela::Request sent = vela::readRequest(bytes, length);
        if (sent.kind == vela::Request::Kind::PresetDump)
            m_unit.knows(sent.number, sent.record);
        else if (sent.kind == vela::Request::Kind::PresetSelect)
            m_unit.selects(sent.number);
        return SendResult::Sent;
    }

    // The interface is gone or refuses the message: say so once, drop the
    // link without a goodbye (it could not be sent either) and let an upload
    // in progress stop. The bank stays as it is.
    m_sendFailed = true;
    CloseLink(false);
    ShowError(vela::text::kSendFailed + wxString::FromUTF8(*failure));
    return SendResult::Failed;
}

void MainWindow::CloseLink(bool goodbye)
{
    if (!goodbye)
        SetLinkState(vela::LinkState::Disconnected);
    Disconnect();
}

void MainWindow::Disconnect()
{
    if (m_connected)
        SendSysEx(vela::linkControl(vela::kLinkClosed));
    if (m_midiIn)
        m_midiIn->closePort();
    if (m_midiOut)
        m_midiOut->closePort();
    m_inputOpen = false;
    m_outputOpen = false;
    // Whatever the unit sent and is still waiting belongs to the closed link.
    m_inbox->queue().clear();
    m_unit.forget();
    m_bankDownload = false;
    m_presetRequested = false;

    SetLinkState(vela::LinkState::Disconnected);
    SetStatus(vela::text::kDisconnected);
    UpdateEditMarks();
}

void MainWindow::SetLinkState(vela::LinkState state)
{
    m_linkState = state;
    m_connected = state == vela::LinkState::Connected;

    const vela::LinkControls& controls = vela::controlsFor(state);
    m_connectButton->Enable(controls.connect);
    m_disconnectButton->Enable(controls.disconnect);
    m_downloadPresetButton->Enable(controls.downloads);
    m_downloadBankButton->Enable(controls.downloads);
    if (!controls.uploadWhenBankFull)
        m_uploadBankButton->Disable();
    if (controls.clearsConnectionLabel)
        m_connectionLabel->SetLabel(wxEmptyString);
}
