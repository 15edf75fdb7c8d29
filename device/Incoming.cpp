// MainWindow's handling of what the unit sends, and the one path into the bank.
#include "device/IncomingHold.h"
#include "device/MidiInbox.h"
#include "ui/MainWindow.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

// Runs on RtMidi's input thread (JACK's process thread): it only filters and
// queues a copy. It touches nothing of the window.
void MainWindow::OnMidiInput(double, std::vector<unsigned char>* message, void* userData)
{
    if (message)
        static_cast<vela::MidiInbox*>(userData)->receive(*message);
}

void MainWindow::OnIncomingMessages(wxThreadEvent&)
{
    DrainIncoming();
}

void MainWindow::WakeIncoming()
{
    if (!m_inbox->queue().empty())
        m_inbox->wake();
}

void MainWindow::DrainIncoming()
{
    // A nested event loop (an error box of the message being applied) must
    // not start the next message; the outer loop below carries on afterwards.
    while (m_incomingHolds == 0) {
        std::optional<vela::SysExMessage> message = m_inbox->queue().pop();
        if (!message)
            return;
        ApplyDeviceMessage(std::move(*message));
    }
}

void MainWindow::ApplyDeviceMessage(vela::SysExMessage message)
{
    IncomingHold hold(*this);
    const vela::Incoming incoming = vela::recognise(message);
    using Kind = vela::Incoming::Kind;

    switch (incoming.kind) {
    case Kind::Foreign:
    case Kind::Malformed:
        ShowError("Invalid data");
        m_connected = false;
        Disconnect();
        return;
    case Kind::LinkClosed:
        ShowError("MIDI Connection has been broken");
        Disconnect();
        return;
    case Kind::VersionReply:
        // Only an open link can be answered; a reply that comes any other way
        // (a crafted file) must not claim a connection that does not exist.
        if (m_inputOpen && m_outputOpen)
            ConnectionEstablished(incoming.version);
        return;
    case Kind::PresetDump:
        StoreDump(incoming);
        return;
    case Kind::Ignored:
        return;
    }
}

void MainWindow::ConnectionEstablished(const std::string& version)
{
    m_connectTimer.Stop();
    m_bank.clear();
    m_presetList->Clear();
    SetStatus(wxEmptyString);
    m_connectionLabel->SetLabel("Connected to VELA - Version: " + wxString::From8BitData(version.c_str()));
    m_disconnectButton->Enable();
    m_downloadPresetButton->Enable();
    m_downloadBankButton->Enable();
    m_connected = true;
    SendSysEx(vela::bankRequest());
}

void MainWindow::StoreDump(const vela::Incoming& incoming)
{
    const auto stored = m_bank.store(incoming.slot, incoming.record);
    if (!stored)
        return; // a full bank has no slot for an appended dump

    const wxString line = wxString::From8BitData(m_bank.listLine(stored->slot).c_str());
    if (stored->appended)
        m_presetList->Append(line);
    else
        m_presetList->SetString(static_cast<unsigned int>(stored->slot), line);

    ShowPreset(stored->slot, false);
    SetStatus(wxString::Format("Received preset n. %d: %s", stored->slot, line));
    if (!m_uploadBankButton->IsEnabled() && m_bank.full() && m_connected)
        m_uploadBankButton->Enable();
}
