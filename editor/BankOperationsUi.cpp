// MainWindow's bank list operations: Init Preset and Move UP / Move Down.
// Each passes its dumps through the same path as the unit's, and sends them
// to the unit when connected; which dumps a move sends is planMove's answer.
#include "app/Texts.h"
#include "device/IncomingHoldUi.h"
#include "editor/PanelRules.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <wx/listbox.h>
#include <wx/utils.h>

void MainWindow::OnInitPreset(wxCommandEvent&)
{
    const int slot = SelectedSlot();
    if (!m_bank.holds(slot)) {
        ShowError(vela::text::kSelectPreset);
        return;
    }
    if (!AskYesNo(vela::text::kInitQuestion) || SelectedSlot() != slot)
        return;
    const vela::SysExMessage dump = vela::presetDump(slot, vela::Preset::initial());
    ApplyDeviceMessage(dump);
    if (m_connected)
        SendSysEx(dump);
    Settle("Init Preset");
}

void MainWindow::OnMovePreset(wxCommandEvent& event)
{
    const auto plan = vela::planMove(m_bank, SelectedSlot(), event.GetId() == ID_MOVE_UP);
    if (!plan)
        return;

    // The unit's own messages wait until both halves of the swap are done.
    IncomingHold hold(*this);
    ApplyDeviceMessage(plan->first);
    if (m_connected)
        SendSysEx(plan->first);
    ApplyDeviceMessage(plan->second);
    if (m_connected) {
        wxMilliSleep(vela::kMovePauseMs);
        SendSysEx(plan->second);
    }
    ShowPreset(plan->to, true);
    Settle("Move");
}
