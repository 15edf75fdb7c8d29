// MainWindow's link to the unit: connect, time-out, disconnect and sending.
#include "app/ConfigFile.h"
#include "device/IncomingHold.h"
#include "device/MidiErrors.h"
#include "device/MidiInbox.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <RtMidi.h>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

constexpr int kVersionRequestPauseMs = 20; // the unit needs a moment after LinkControl 1
constexpr int kConnectTimerPeriodMs = 100;
constexpr int kTicksWithoutReply = 10; // the 11th tick ends the attempt, 1.1 s in

const char* const kInputPortName = "RtMidi Input";
const char* const kOutputPortName = "RtMidi Output";

// The position of the checked radio item of a port submenu, or -1.
int CheckedPort(const wxMenu* menu, int baseId, int current)
{
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i)
        if (menu->IsChecked(baseId + static_cast<int>(i)))
            return static_cast<int>(i);
    return current;
}

} // namespace

void MainWindow::OnConnect(wxCommandEvent&)
{
    m_inputPort = CheckedPort(m_inputPortMenu, ID_INPUT_PORT_BASE, m_inputPort);
    m_outputPort = CheckedPort(m_outputPortMenu, ID_OUTPUT_PORT_BASE, m_outputPort);

    if (m_inputPortCount < 1 || m_outputPortCount < 1) {
        ShowError("No MIDI ports available. Impossible to connect to the VELA.");
        return;
    }
    if (!WriteConfig())
        ShowError("Warning! Couldn't save the configuration file.");

    m_connectButton->Disable();
    m_midiIn->closePort();
    m_inputOpen = false;
    m_midiOut->closePort();
    m_outputOpen = false;
    m_sendFailed = false;

    m_inputOpen = OpenInputPort();
    m_outputOpen = OpenOutputPort();

    {
        // The unit's answer waits until the handshake has gone out.
        IncomingHold hold(*this);
        SendSysEx(vela::linkControl(vela::kLinkOpen));
        wxMilliSleep(kVersionRequestPauseMs);
        SendSysEx(vela::versionRequest());
    }

    m_connectTicks = 0;
    m_connectTimer.Start(kConnectTimerPeriodMs, wxTIMER_CONTINUOUS);
}

void MainWindow::OnDisconnect(wxCommandEvent&)
{
    Disconnect();
}

void MainWindow::OnConnectTimer(wxTimerEvent&)
{
    if (++m_connectTicks <= kTicksWithoutReply)
        return;
    m_connectTimer.Stop();
    Disconnect();
    ShowError("MIDI connection failed!\n\nPlease make sure that the VELA is turned on and connected.\n"
              "Check your cables and select the proper MIDI ports.");
    m_connectButton->Enable();
}

namespace {

// The port lists were read at start-up, and port numbers move when another
// port comes or goes (an interface unplugged, a unit restarted). Open the
// chosen port by its name as it is numbered now, so that a vanished port is
// refused and never mistaken for whichever port took its number.
template <typename Midi> int CurrentNumberOf(Midi& midi, const std::string& name, bool cutSuffix)
{
    const unsigned int count = midi.getPortCount();
    for (unsigned int i = 0; i < count; ++i) {
        std::string current = midi.getPortName(i);
        if (cutSuffix)
            current = vela::cutInputPortSuffix(current, static_cast<int>(i));
        if (current == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Opens the chosen port by number under the program's port name. With the
// error callback installed RtMidi reports a failed open there instead of
// throwing; the catch stays for a back end that still throws.
template <typename Midi>
bool OpenChosenPort(Midi& midi, const std::string& name, const char* portName, bool cutSuffix,
                    vela::MidiErrorSink& errors)
{
    midi.closePort();
    errors.clear();
    bool opened = false;
    try {
        const int number = CurrentNumberOf(midi, name, cutSuffix);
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

bool MainWindow::OpenInputPort()
{
    const std::string& name = m_inputPortNames.at(static_cast<std::size_t>(m_inputPort));
    if (!OpenChosenPort(*m_midiIn, name, kInputPortName, true, *m_midiErrors)) {
        ShowError(wxString::Format("Unable to open MIDI Input port: %s", wxString::FromUTF8(name)));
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
    if (!OpenChosenPort(*m_midiOut, name, kOutputPortName, false, *m_midiErrors)) {
        ShowError(wxString::Format("Unable to open MIDI Output port: %s", wxString::FromUTF8(name)));
        return false;
    }
    return true;
}

void MainWindow::SendSysEx(const std::uint8_t* bytes, std::size_t length)
{
    if (!m_outputOpen || !m_inputOpen)
        return;
    // A byte above 127 inside the message would cut it short on the wire and
    // leave the unit with a corrupt preset: such a message never leaves.
    if (!vela::carriesOnlyDataBytes(bytes, length)) {
        ShowError("This preset holds a value above 127, which MIDI cannot carry.\nIt was not sent to the VELA.");
        return;
    }

    // Anything RtMidi reported since the last send counts against the link
    // too: on ALSA a vanished port shows up only as such a report.
    std::optional<std::string> failure;
    try {
        m_midiOut->sendMessage(bytes, length);
        failure = m_midiErrors->take();
    } catch (const RtMidiError& error) {
        failure = error.getMessage();
    }
    if (!failure)
        return;

    // The interface is gone or refuses the message: say so once, drop the
    // link and let an upload in progress stop. The bank stays as it is.
    m_sendFailed = true;
    m_connected = false;
    Disconnect();
    ShowError("Sending to the VELA failed, the MIDI connection has been closed.\n\n" + wxString::FromUTF8(*failure));
}

void MainWindow::Disconnect()
{
    if (m_connected)
        SendSysEx(vela::linkControl(vela::kLinkClosed));
    if (m_midiIn)
        m_midiIn->closePort();
    m_connected = false;
    if (m_midiOut)
        m_midiOut->closePort();
    m_inputOpen = false;
    m_outputOpen = false;
    // Whatever the unit sent and is still waiting belongs to the closed link.
    m_inbox->queue().clear();

    ShowDisconnectedControls();
    m_connectionLabel->SetLabel(wxEmptyString);
    SetStatus("Disconnected");
}

void MainWindow::ShowDisconnectedControls()
{
    m_connectButton->Enable();
    m_disconnectButton->Disable();
    m_downloadPresetButton->Disable();
    m_downloadBankButton->Disable();
    m_uploadBankButton->Disable();
}
