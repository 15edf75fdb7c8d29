// MainWindow's handling of what the unit sends, and the one path into the
// bank. What each message does in each link state is decided by LinkRules.
#include "app/Texts.h"
#include "device/IncomingHoldUi.h"
#include "device/LinkRules.h"
#include "device/MidiInbox.h"
#include "ui/MainWindow.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {
constexpr int kDrainSliceMs = 20; // well inside what a click may wait
constexpr int kDownloadPauseMs = static_cast<int>(vela::DownloadPanelPace::kPause.count());

// The status line of a stored dump (its list line is a name of at most
// twelve characters), filled by the C library: the toolkit's own formatter
// was a quarter of the work a bank download does for each dump.
wxString ReceivedStatus(int slot, const std::string& line)
{
    char text[64];
    std::snprintf(text, sizeof text, vela::text::kReceivedPreset, slot, line.c_str());
    return wxString::From8BitData(text);
}
} // namespace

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
    // The queue drops the oldest of the unit's messages when a flood fills
    // it; the user hears of it once a link.
    if (m_inbox->queue().takeOverflow() && !m_toldOfOverflow) {
        m_toldOfOverflow = true;
        ShowError(vela::text::kTooMuchInput);
    }
    // A burst is applied in slices, each short enough that a click or a close
    // waiting behind it is handled at once; the next slice follows on the
    // next turn of the event loop.
    const auto sliceEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainSliceMs);
    const PanelBurst burst(*this);
    // The editor's state after the applied messages, for undo and the marks,
    // is taken once the panel shows them.
    bool settleDue = false;
    auto settle = [&](const char* step) {
        ShowDuePanel();
        Settle(step);
        settleDue = false;
    };
    {
        // A nested event loop (an error box of the message being applied)
        // must not start the next message; this loop carries on afterwards.
        // So a hold that ends inside it (each applied message has one) wakes
        // nothing.
        const DrainUnderWay draining(*this);
        while (m_incomingHolds == 0) {
            if (std::chrono::steady_clock::now() >= sliceEnd) {
                WakeIncoming();
                break;
            }
            std::optional<vela::SysExMessage> message = m_inbox->queue().pop();
            if (!message)
                break;
            const vela::Incoming::Kind kind = vela::recognise(*message).kind;
            const bool dump = kind == vela::Incoming::Kind::PresetDump;
            // A preset asked for, or sent unasked, can be undone; the dumps of
            // a bank download (its last one too) start a new history instead:
            // the bank they replace is in the history folder.
            const char* step = nullptr;
            if (dump && m_presetRequested)
                step = "Download Preset";
            else if (dump && !m_bankDownload)
                step = "Received Preset";
            if (step && settleDue)
                settle(nullptr); // the step starts from what came before it
            m_fromUnit = true;
            ApplyDeviceMessage(std::move(*message));
            m_fromUnit = false;
            if (dump)
                m_presetRequested = false;
            if (step)
                settle(step);
            else if (kind != vela::Incoming::Kind::Ignored)
                settleDue = true;
        }
    }
    if (settleDue && !DeferPanelWhileDownloading())
        settle(nullptr);
}

// The dumps of a bank download arrive one per turn of the event loop (one a
// period of the MIDI driver, one every 22 ms on a cable), so each drained
// burst would fill the whole panel for a preset the next one replaces. Its
// list line and the status line follow every dump; the panel shows the last
// dump when the dumps pause or the bank is in, and at once anything else the
// unit sends.
bool MainWindow::DeferPanelWhileDownloading()
{
    if (!m_bankDownload || m_panelSlotDue < 0)
        return false;
    if (m_downloadPanelPace.showNow(vela::DownloadPanelPace::Clock::now()))
        return false;
    m_downloadPanelTimer.StartOnce(kDownloadPauseMs);
    return true;
}

void MainWindow::OnDownloadPanelTimer(wxTimerEvent&)
{
    // Not inside an applied message, a pause or an upload: after it.
    if (m_incomingHolds > 0) {
        m_downloadPanelTimer.StartOnce(kDownloadPauseMs);
        return;
    }
    if (m_panelSlotDue < 0)
        return;
    ShowDuePanel();
    Settle(nullptr);
}

void MainWindow::ShowDuePanel()
{
    m_downloadPanelTimer.Stop();
    m_downloadPanelPace.shown();
    if (m_panelSlotDue < 0)
        return;
    const int slot = m_panelSlotDue;
    m_panelSlotDue = -1;
    if (m_bank.holds(slot))
        ShowPreset(slot, false);
}

void MainWindow::ApplyDeviceMessage(vela::SysExMessage message)
{
    IncomingHold hold(*this);
    const vela::Incoming incoming = vela::recognise(message);
    const vela::LinkReaction reaction = vela::reactTo(incoming.kind, m_linkState, m_inputOpen && m_outputOpen);

    using Step = vela::LinkReaction::Step;
    // Anything but a quiet dump finds the panel as the dumps before left it.
    if (reaction.text || reaction.step != Step::StoreDump)
        ShowDuePanel();
    if (reaction.text)
        ShowError(reaction.text);
    switch (reaction.step) {
    case Step::CloseWithGoodbye:
        CloseLink(true);
        break;
    case Step::CloseWithoutGoodbye:
        CloseLink(false);
        break;
    case Step::Establish:
        ConnectionEstablished(incoming.version);
        break;
    case Step::StoreDump:
        StoreDump(incoming);
        break;
    case Step::Ignore:
        break;
    }
}

void MainWindow::ConnectionEstablished(const std::string& version)
{
    m_connectTimer.Stop();
    BankAboutToBeReplaced();
    m_unit.forget();
    m_bankDownload = true;
    m_bank.clear();
    m_presetList->Clear();
    SetStatus(wxEmptyString);
    m_connectionLabel->SetLabel(vela::text::kConnectedTo + wxString::From8BitData(version.c_str()));
    SetLinkState(vela::LinkState::Connected);
    SendSysEx(vela::bankRequest());
}

void MainWindow::StoreDump(const vela::Incoming& incoming)
{
    if (m_fromUnit)
        m_unit.knows(incoming.slot, incoming.record);
    const auto stored = m_bank.store(incoming.slot, incoming.record);
    if (!stored)
        return; // a full bank has no slot for an appended dump

    const std::string lineText = m_bank.listLine(stored->slot);
    const wxString line = wxString::From8BitData(lineText.c_str());
    if (stored->appended)
        m_presetList->Append(line);
    else
        m_presetList->SetString(static_cast<unsigned int>(stored->slot), line);

    if (m_inPanelBurst)
        m_panelSlotDue = stored->slot;
    else
        ShowPreset(stored->slot, false);
    SetStatus(ReceivedStatus(stored->slot, lineText));
    if (!m_uploadBankButton->IsEnabled() && m_bank.full() && vela::controlsFor(m_linkState).uploadWhenBankFull)
        m_uploadBankButton->Enable();
    if (m_fromUnit && m_bankDownload && m_bank.full()) {
        // A whole bank from the unit is kept before anything changes it.
        m_bankDownload = false;
        SaveToHistory(m_bank);
    }
}
