// MainWindow's bank and preset transfers between the editor and the unit.
#include "device/IncomingHold.h"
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

const char* const kBankNotFull =
    "Preset memory is empty or not fully loaded.\nPlease connect to the VELA or load a bank.";

} // namespace

void MainWindow::OnDownload(wxCommandEvent& event)
{
    if (!m_connected) {
        ShowError("Please connect to the VELA");
        return;
    }
    const int selected = SelectedSlot();
    SetStatus(wxEmptyString);

    if (event.GetId() == ID_DOWNLOAD_PRESET) {
        if (selected == wxNOT_FOUND) {
            ShowError("Please select a preset from the list.");
            return;
        }
        if (!AskYesNo("Overwrite selected preset?"))
            return;
        SendSysEx(vela::presetRequest(selected));
    } else {
        if (!AskYesNo("Replace whole bank?"))
            return;
        m_bank.clear();
        m_presetList->Clear();
        SendSysEx(vela::bankRequest());
    }
}

void MainWindow::OnUploadBank(wxCommandEvent&)
{
    if (!m_connected)
        return;
    if (!m_bank.full()) {
        ShowError(kBankNotFull);
        return;
    }
    if (!AskYesNo("Upload all 32 presets and overwrite the existing ones?"))
        return;

    IncomingHold hold(*this);
    m_uploadBankButton->Disable();
    m_progress->SetValue(0);
    m_progress->Show();
    m_progress->SetRange(vela::PresetBank::kSlots);

    m_sendFailed = false;
    for (int slot = 0; slot < vela::PresetBank::kSlots; ++slot) {
        SendSysEx(vela::presetDump(slot, m_bank.record(slot)));
        if (SendFailed())
            break; // reported once by SendSysEx; the link is down
        SetStatus(wxString::Format("Uploading preset n. %d...", slot));
        m_progress->SetValue(slot);
        PauseShowingProgress(kUploadPauseMs);
    }

    m_progress->Hide();
    if (SendFailed())
        return;
    m_uploadBankButton->Enable();
    SetStatus("Upload Bank done.");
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
        ShowError("Please select a preset from the list.");
        return;
    }
    const vela::SysExMessage dump = vela::presetDump(slot, PresetFromControls(slot));
    ApplyDeviceMessage(dump);
    if (m_connected && AskYesNo("Write this preset into the VELA?"))
        SendSysEx(dump);
}
