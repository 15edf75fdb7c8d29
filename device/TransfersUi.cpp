// MainWindow's bank and preset transfers between the editor and the unit.
#include "app/Texts.h"
#include "device/IncomingHoldUi.h"
#include "device/MidiInbox.h"
#include "editor/PanelRules.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <chrono>

namespace {

constexpr int kUploadPauseMs = 150; // the unit needs this long to store a dump
constexpr int kPaintSliceMs = 5;

} // namespace

void MainWindow::OnDownload(wxCommandEvent& event)
{
    if (!m_connected) {
        ShowError(vela::text::kPleaseConnect);
        return;
    }
    const int selected = SelectedSlot();
    SetStatus(wxEmptyString);

    if (event.GetId() == ID_DOWNLOAD_PRESET) {
        if (selected == wxNOT_FOUND) {
            ShowError(vela::text::kSelectPreset);
            return;
        }
        if (!AskYesNo(vela::text::kOverwriteSelected) || !m_connected)
            return;
        m_presetRequested = true;
        SendSysEx(vela::presetRequest(selected));
    } else {
        if (!AskYesNo(vela::text::kReplaceBank) || !m_connected)
            return;
        BankAboutToBeReplaced();
        m_bankDownload = true;
        m_bank.clear();
        m_presetList->Clear();
        Settle(nullptr);
        SendSysEx(vela::bankRequest());
    }
}

void MainWindow::OnUploadBank(wxCommandEvent&)
{
    if (!m_connected)
        return;
    if (!m_bank.full()) {
        ShowError(vela::text::kBankNotFull);
        return;
    }
    // Asked, then checked again: the bank and the link must be as they were.
    if (!AskYesNo(vela::text::kUploadQuestion) || !m_connected || !m_bank.full())
        return;

    // The unit's own bank is about to be replaced: keep it first.
    if (const auto unitBank = m_unit.bank())
        SaveToHistory(*unitBank);
    IncomingHold hold(*this);
    m_uploadBankButton->Disable();
    m_progress->SetValue(0);
    m_progress->Show();
    m_progress->SetRange(vela::PresetBank::kSlots);

    // A record that MIDI cannot carry is skipped (its slot keeps its pause, so
    // the unit's timing is the same) and named once at the end.
    m_sendFailed = false;
    int sent = 0;
    wxString unsendable;
    bool unitLeft = false;
    for (int slot = 0; slot < vela::PresetBank::kSlots; ++slot) {
        // The unit's goodbye waits on the hold like everything it sends, but
        // there is no point in sending it the rest.
        if (m_inbox->queue().any(vela::isLinkClosed)) {
            unitLeft = true;
            break;
        }
        const vela::SysExMessage dump = vela::presetDump(slot, m_bank.record(slot));
        const SendResult result = TrySend(dump.data(), dump.size());
        if (result == SendResult::Failed)
            break; // reported once; the link is down
        if (result == SendResult::Unsendable)
            unsendable += wxString::Format(unsendable.empty() ? "%d" : ", %d", slot);
        else
            ++sent;
        SetStatus(wxString::Format(vela::text::kUploading, slot));
        m_progress->SetValue(slot);
        PauseShowingProgress(kUploadPauseMs);
    }

    m_progress->Hide();
    UpdateEditMarks();
    if (m_sendFailed)
        return;
    if (unitLeft) {
        // The goodbye is applied once the hold ends and closes the link.
        SetStatus(wxString::Format(vela::text::kUploadStopped, sent));
        return;
    }
    m_uploadBankButton->Enable();
    if (unsendable.empty()) {
        SetStatus(vela::text::kUploadDone);
        return;
    }
    SetStatus(wxString::Format(vela::text::kUploadIncomplete, sent));
    ShowError(wxString::Format(vela::text::kUnsendablePresets, unsendable));
}

void MainWindow::PauseShowingProgress(int milliseconds)
{
    // The upload keeps the GUI thread, but the progress bar and status bar
    // should visibly advance: let paint events through and nothing else. User
    // input waits until the upload ends; incoming messages wait on their hold.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    m_progress->Refresh();
    GetStatusBar()->Refresh();
    do {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_UI);
        wxMilliSleep(kPaintSliceMs);
    } while (std::chrono::steady_clock::now() < until);
}

void MainWindow::OnWritePreset(wxCommandEvent&)
{
    const int slot = SelectedSlot();
    if (!m_bank.holds(slot)) {
        // The list is empty (a download was asked for and nothing came yet):
        // there is no slot to write to.
        ShowError(vela::text::kSelectPreset);
        return;
    }
    const vela::SysExMessage dump =
        vela::presetDump(slot, vela::recordFromPanel(PanelFromControls(), m_bank.record(slot)));
    ApplyDeviceMessage(dump);
    Settle("Write Preset");
    if (m_connected && AskYesNo(vela::text::kWriteQuestion) && m_connected)
        SendSysEx(dump);
    UpdateEditMarks();
}
