// MainWindow's safety net: undo and redo of every change to the presets, the
// bank history, the marks that say what is not written or not in the unit,
// and the question before edits are lost for good.
#include "app/Texts.h"
#include "device/IncomingHoldUi.h"
#include "editor/UndoHistory.h"
#include "files/BankHistory.h"
#include "files/FileChooserUi.h"
#include "files/SyxFormat.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

void MainWindow::SetHistoryFolder(const wxString& folder)
{
    m_history = std::make_unique<vela::BankHistory>(vela::ToFsPath(folder));
}

vela::EditorState MainWindow::CaptureState() const
{
    return {m_bank, PanelFromControls(), SelectedSlot()};
}

void MainWindow::Settle(const char* what, const std::string& mergeKey)
{
    vela::EditorState now = CaptureState();
    if (what)
        m_undo.record({what, m_lastState, now, mergeKey});
    m_lastState = std::move(now);
    ShowEditMarks(m_lastState);
}

void MainWindow::SaveToHistory(const vela::PresetBank& bank)
{
    if (!m_history || bank.count() == 0)
        return;
    const auto result = m_history->save(vela::bankFile(bank), std::chrono::system_clock::now());
    // Never in the user's way: one warning a run, and the action goes on.
    if (result == vela::BankHistory::Result::Failed && !m_historyWarned) {
        m_historyWarned = true;
        ShowError(wxString::Format(vela::text::kHistoryNotSaved, wxString(m_history->folder().string())));
    }
}

void MainWindow::BankAboutToBeReplaced()
{
    SaveToHistory(m_bank);
    // The steps so far undo into a bank that is no longer there; it is in
    // the history folder instead.
    m_undo.clear();
}

void MainWindow::OnUndo(wxCommandEvent&)
{
    if (auto state = m_undo.undo())
        RestoreState(*state);
}

void MainWindow::OnRedo(wxCommandEvent&)
{
    if (auto state = m_undo.redo())
        RestoreState(*state);
}

void MainWindow::RestoreState(const vela::EditorState& target)
{
    IncomingHold hold(*this);
    const vela::EditorState current = CaptureState();

    // The bank and its list.
    m_bank = target.bank;
    if (m_presetList->GetCount() != static_cast<unsigned>(m_bank.count())) {
        m_presetList->Clear();
        for (int slot = 0; slot < m_bank.count(); ++slot)
            m_presetList->Append(wxString::From8BitData(m_bank.listLine(slot).c_str()));
    } else {
        for (int slot = 0; slot < m_bank.count(); ++slot) {
            const wxString line = wxString::From8BitData(m_bank.listLine(slot).c_str());
            if (m_presetList->GetString(static_cast<unsigned>(slot)) != line)
                m_presetList->SetString(static_cast<unsigned>(slot), line);
        }
    }

    // The screen.
    if (m_bank.holds(target.selected))
        m_presetList->SetSelection(target.selected);
    ShowPanel(target.panel, vela::effectView(target.panel.effect));

    // The unit: the dumps that put back what it holds, the preset on screen,
    // then the edits on screen, each as the original action sent it.
    if (m_connected) {
        bool first = true;
        bool selectedSlotReplaced = false;
        for (int slot = 0; slot < m_bank.count(); ++slot) {
            const auto& known = m_unit.record(slot);
            if (!known || *known == m_bank.record(slot))
                continue;
            if (!first)
                wxMilliSleep(vela::kMovePauseMs); // the unit stores one dump before the next
            first = false;
            selectedSlotReplaced |= slot == target.selected;
            SendSysEx(vela::presetDump(slot, m_bank.record(slot)));
        }
        vela::PanelValues unitShows = current.panel;
        if (m_bank.holds(target.selected) && (m_unit.selected() != target.selected || selectedSlotReplaced)) {
            SendSysEx(vela::presetSelect(target.selected));
            unitShows = vela::viewOf(m_bank.record(target.selected)).values;
        }
        for (const vela::SysExMessage& message : vela::liveMessagesBetween(unitShows, target.panel))
            SendSysEx(message);
    }
    m_lastState = target;
    ShowEditMarks(m_lastState);
}

bool MainWindow::PanelIsEdited() const
{
    const int slot = SelectedSlot();
    return m_bank.holds(slot) && vela::panelEdited(PanelFromControls(), m_bank.record(slot));
}

void MainWindow::UpdateEditMarks()
{
    ShowEditMarks(CaptureState());
}

void MainWindow::ShowEditMarks(const vela::EditorState& state)
{
    const bool edited =
        state.bank.holds(state.selected) && vela::panelEdited(state.panel, state.bank.record(state.selected));
    const std::vector<int> outOfSync = m_unit.outOfSync(state.bank);

    wxString mark;
    if (edited)
        mark = vela::text::kMarkEdited;
    if (!outOfSync.empty()) {
        if (!mark.empty())
            mark += "; ";
        mark += wxString::Format(vela::text::kMarkNotInUnit, vela::slotList(outOfSync));
    }
    if (GetStatusBar()->GetStatusText(kMarkField) != mark)
        SetStatusText(mark, kMarkField);
    const wxString title = (edited || !outOfSync.empty() ? "*" : "") + kTitle;
    if (GetTitle() != title)
        SetTitle(title);

    wxMenuBar* bar = GetMenuBar();
    if (bar && bar->FindItem(wxID_UNDO)) {
        bar->Enable(wxID_UNDO, m_undo.canUndo());
        bar->Enable(wxID_REDO, m_undo.canRedo());
    }
}

bool MainWindow::ConfirmLosingEdits()
{
    if (!PanelIsEdited())
        return true;
    const int slot = SelectedSlot();
    return AskYesNo(wxString::Format(vela::text::kQuitWithEdits, slot, m_presetList->GetString(slot)));
}

void MainWindow::OnCloseWindow(wxCloseEvent& event)
{
    // Quit asks before it forces the close; the title bar's close asks here.
    if (event.CanVeto() && !ConfirmLosingEdits()) {
        event.Veto();
        return;
    }
    event.Skip();
}

void MainWindow::OnNameTyped(wxCommandEvent&)
{
    Settle(vela::text::kStepName, "name");
}

void MainWindow::FollowScreen()
{
    // The unit's current preset is the one on screen before any edit of it
    // reaches the unit (after a download or an import it was never told).
    const int slot = SelectedSlot();
    if (m_connected && m_bank.holds(slot) && m_unit.selected() != slot)
        SendSysEx(vela::presetSelect(slot));
}
