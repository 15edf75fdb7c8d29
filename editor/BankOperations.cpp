// MainWindow's bank list operations: Init Preset and Move UP / Move Down.
// Each builds dumps, passes them through the same path as the unit's, and
// sends them to the unit when connected.
#include "device/IncomingHold.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <wx/listbox.h>
#include <wx/utils.h>

namespace {
constexpr int kMovePauseMs = 100; // the unit stores one dump before the next
}

void MainWindow::OnInitPreset(wxCommandEvent&)
{
    const int slot = SelectedSlot();
    if (!m_bank.holds(slot)) {
        ShowError("Please select a preset from the list.");
        return;
    }
    if (!AskYesNo("Initialize selected preset?"))
        return;
    const vela::SysExMessage dump = vela::presetDump(slot, vela::Preset::initial());
    ApplyDeviceMessage(dump);
    if (m_connected)
        SendSysEx(dump);
}

void MainWindow::OnMovePreset(wxCommandEvent& event)
{
    if (m_bank.count() == 0)
        return;
    const int from = SelectedSlot();
    if (from == wxNOT_FOUND)
        return;
    const bool up = event.GetId() == ID_MOVE_UP;
    if ((up && from == 0) || (!up && from == vela::PresetBank::kSlots - 1))
        return;
    const int to = up ? from - 1 : from + 1;

    // The unit's own messages wait until both halves of the swap are done.
    IncomingHold hold(*this);
    const vela::Preset moved = m_bank.record(from);

    const vela::SysExMessage first = vela::presetDump(from, m_bank.record(to));
    ApplyDeviceMessage(first);
    if (m_connected)
        SendSysEx(first);

    const vela::SysExMessage second = vela::presetDump(to, moved);
    ApplyDeviceMessage(second);
    if (m_connected) {
        wxMilliSleep(kMovePauseMs);
        SendSysEx(second);
    }
    ShowPreset(to, true);
}
