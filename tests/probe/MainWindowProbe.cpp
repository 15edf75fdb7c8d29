/*
 * Reaches into MainWindow's private members to read its state and to act as a user would. Each
 * action builds the command or menu event that the real control would raise, sets the event object
 * and any value or index, and passes it to ProcessWindowEvent so the window's own handlers run.
 * Two local templates share this pattern: one sets a value first, the other a selection. Incoming
 * messages go into the window's inbox queue, where DrainIncoming later picks them up. The
 * download-panel timer can be rebound so that a test wraps the window's handler.
 */
#include "MainWindowProbe.h"

#include "device/MidiErrorsUi.h"
#include "device/MidiInbox.h"
#include "ui/Ids.h"

#include <RtMidi.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/odcombo.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

wxString MainWindowProbe::status() const
{
    // Reads field 0 and assumes the window has a status bar.
    return w->GetStatusBar()->GetStatusText(0);
}

wxString MainWindowProbe::connectionLabel() const
{
    return w->m_connectionLabel->GetLabel();
}

wxSlider* MainWindowProbe::param(int k) const
{
    // k is 1-based and must be 1, 2 or 3: param(1) is m_param1 and param(3) is m_param3.
    wxSlider* sliders[] = {w->m_param1, w->m_param2, w->m_param3};
    return sliders[k - 1];
}

wxStaticText* MainWindowProbe::paramLabel(int k) const
{
    // Uses the same 1-based k as param(), so paramLabel(2) is m_param2Label.
    wxStaticText* labels[] = {w->m_param1Label, w->m_param2Label, w->m_param3Label};
    return labels[k - 1];
}

wxButton* MainWindowProbe::button(int id) const
{
    // FindWindow searches the window and its children for the id. The cast gives null when nothing
    // has that id or the control is not a button.
    return dynamic_cast<wxButton*>(w->FindWindow(id));
}

void MainWindowProbe::Click(int buttonId)
{
    // The id must name a button, because target is used without a null check.
    wxButton* target = button(buttonId);
    wxCommandEvent event(wxEVT_BUTTON, buttonId);
    event.SetEventObject(target);
    // Processing starts at the button, so the command event travels up to the window's handlers
    // just as a real click does.
    target->ProcessWindowEvent(event);
}

void MainWindowProbe::Menu(int menuId)
{
    wxCommandEvent event(wxEVT_MENU, menuId);
    event.SetEventObject(w);
    w->ProcessWindowEvent(event);
}

void MainWindowProbe::OpenMidiMenu()
{
    // The event carries m_midiMenu, so a handler that checks which menu opened sees the MIDI menu.
    wxMenuEvent event(wxEVT_MENU_OPEN, 0, w->m_midiMenu);
    event.SetEventObject(w);
    w->ProcessWindowEvent(event);
}

namespace {

// Sets a control as the user would and raises the event the user's change
// raises, through the window's routing table.
template <typename Control, typename Value>
void SetByUser(Control* control, wxEventType type, Value value, int eventInt)
{
    // SetValue raises no event on its own, so the event is sent afterwards. The handler therefore
    // already reads the new value from the control.
    control->SetValue(value);
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    // This is what the handler's GetInt returns: the slider's value, or 1 or 0 for a checkbox.
    event.SetInt(eventInt);
    control->ProcessWindowEvent(event);
}

// The event a drop-down list raises when the user picks an entry.
const wxEventType kDropDownPicked = std::is_same_v<DropDownList, wxChoice> ? wxEVT_CHOICE : wxEVT_COMBOBOX;

// SetSelection raises no event, so the command event follows it and carries the index as its int.
template <typename Control> void PickByUser(Control* control, wxEventType type, int index)
{
    control->SetSelection(index);
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(index);
    control->ProcessWindowEvent(event);
}

} // namespace

void MainWindowProbe::SelectLine(int line)
{
    // line is a 0-based index into the preset list.
    PickByUser(w->m_presetList, wxEVT_LISTBOX, line);
}

void MainWindowProbe::PickEffect(int effect)
{
    PickByUser(w->m_effect, kDropDownPicked, effect);
}

void MainWindowProbe::PickSetting(int k, int option)
{
    // setting(k) uses at(), so an out-of-range k throws std::out_of_range.
    PickByUser(setting(k), kDropDownPicked, option);
}

void MainWindowProbe::SetSliderByUser(int id, int value)
{
    // The id must name a slider; the cast result is used without a check.
    SetByUser(dynamic_cast<wxSlider*>(w->FindWindow(id)), wxEVT_SLIDER, value, value);
}

void MainWindowProbe::ToggleByUser(int id, bool on)
{
    SetByUser(dynamic_cast<wxCheckBox*>(w->FindWindow(id)), wxEVT_CHECKBOX, on, on ? 1 : 0);
}

bool MainWindowProbe::ChoosePorts(const std::string& inputName, const std::string& outputName)
{
    // Item ids follow the order of the name list from base, so the name at index 2 is checked as
    // item base + 2. Only the first equal name is checked.
    const auto check = [](const std::vector<std::string>& names, wxMenu* menu, int base, const std::string& wanted) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == wanted) {
                menu->Check(base + static_cast<int>(i), true);
                return true;
            }
        return false;
    };
    // Both lookups always run, so the output item is still checked even when the input name is
    // missing.
    const bool input = check(w->m_inputPortNames, w->m_inputPortMenu, ID_INPUT_PORT_BASE, inputName);
    const bool output = check(w->m_outputPortNames, w->m_outputPortMenu, ID_OUTPUT_PORT_BASE, outputName);
    return input && output;
}

void MainWindowProbe::ReportMidiError(const std::string& text)
{
    // Calls the sink's static callback with the window's error object as the user data, as RtMidi
    // passes it.
    vela::MidiErrorSink::callback(RtMidiError::DRIVER_ERROR, text, w->m_midiErrors.get());
}

std::size_t MainWindowProbe::waitingMessages() const
{
    return w->m_inbox->queue().size();
}

void MainWindowProbe::Receive(const vela::SysExMessage& message)
{
    // Copies the bytes into a vector, the form the inbox's receive takes.
    w->m_inbox->receive(std::vector<unsigned char>(message.begin(), message.end()));
}

void MainWindowProbe::WrapDownloadPanelTimer(std::function<void(const std::function<void()>&)> around)
{
    // The window's own binding is removed first; otherwise every tick would also run the handler
    // directly, outside around.
    w->m_downloadPanelTimer.Unbind(wxEVT_TIMER, &MainWindow::OnDownloadPanelTimer, w);
    // The handler runs only when around calls the function it gets. Because this is captured, the
    // probe must outlive the binding.
    w->m_downloadPanelTimer.Bind(
        wxEVT_TIMER, [this, around](wxTimerEvent& event) { around([&] { w->OnDownloadPanelTimer(event); }); });
}
