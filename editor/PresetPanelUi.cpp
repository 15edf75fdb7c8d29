// MainWindow's preset editor: the controls bound to the selected preset. What
// a record shows, what an effect decides and which live message an edit
// sends are the rules of PanelRules; here they meet the controls.
#include "app/Texts.h"
#include "editor/PanelRules.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

using vela::SettingCatalogue;

namespace {

// Values set by the program never reach a handler: every setter here is one
// of the toolkit's calls that raise no event. A choice that already shows
// the option is left alone: the setter costs as much either way.
template <typename Choice> void Select(Choice* choice, int index)
{
    const int wanted = index == vela::kNoSelection ? wxNOT_FOUND : index;
    if (choice->GetSelection() != wanted)
        choice->SetSelection(wanted);
}

// A one-line field's new text, without a text event. GTK's own setter
// replaces the text in one step; the toolkit's generic one removes the old
// text and inserts the new, and lays the text out for each, which doubles
// the cost of the name in a received dump. The cursor ends at the start
// either way.
void ShowText(wxTextCtrl* field, const wxString& text)
{
#ifdef __WXGTK__
    field->ForwardEnableTextChangedEvents(false);
    gtk_entry_set_text(GTK_ENTRY(field->GetHandle()), text.utf8_str());
    field->ForwardEnableTextChangedEvents(true);
#else
    field->ChangeValue(text);
#endif
}

template <typename Choice> int SelectionOf(const Choice* choice)
{
    const int selection = choice->GetSelection();
    return selection == wxNOT_FOUND ? vela::kNoSelection : selection;
}

} // namespace

// A caption takes the size of its text, as a label that resizes itself
// does; the size of each text is measured once, because measuring lays the
// text out, which costs more than everything else a relabelling does.
void MainWindow::Relabel(wxStaticText* label, const std::string& text)
{
    const wxString wanted = wxString::FromUTF8(text);
    if (label->GetLabel() == wanted)
        return;
    label->SetLabel(wanted);
    label->InvalidateBestSize();
    auto known = m_captionSizes.find(text);
    if (known == m_captionSizes.end())
        known = m_captionSizes.emplace(text, label->GetBestSize()).first;
    label->SetSize(known->second);
}

namespace {

std::u32string ToU32(const wxString& text)
{
    std::u32string result;
    for (const wxUniChar c : text)
        result.push_back(static_cast<char32_t>(c.GetValue()));
    return result;
}

wxString FromU32(const std::u32string& text)
{
    wxString result;
    for (const char32_t c : text)
        result += wxUniChar(static_cast<wxUint32>(c));
    return result;
}

} // namespace

int MainWindow::SelectedSlot() const
{
    return m_presetList->GetSelection();
}

void MainWindow::ShowPreset(int slot, bool announce)
{
    for (wxButton* button : {m_writePresetButton, m_initPresetButton, m_moveUpButton, m_moveDownButton})
        if (!button->IsEnabled())
            button->Enable();
    if (m_presetList->GetSelection() != slot)
        m_presetList->SetSelection(slot);

    const vela::PanelView view = vela::viewOf(m_bank.record(slot));
    ShowPanel(view.values, view.effect);

    if (announce) {
        if (m_connected)
            SendSysEx(vela::presetSelect(slot));
        SetStatus(wxString::Format(vela::text::kSelectedPreset, slot, m_presetList->GetString(slot)));
    }
}

void MainWindow::ShowPanel(const vela::PanelValues& values, const vela::EffectView& effect)
{
    Select(m_effect, values.effect);
    ShowEffect(effect);
    m_overdrive->SetValue(values.overdrive);
    m_gain->SetValue(values.gain);
    m_level->SetValue(values.level);
    m_param1->SetValue(values.params[0]);
    m_param2->SetValue(values.params[1]);
    m_param3->SetValue(values.params[2]);
    m_bypass->SetValue(values.bypass);
    for (int k = 0; k < SettingCatalogue::kCount; ++k)
        Select(m_settings[k], values.settings[static_cast<std::size_t>(k)]);
    const wxString name = FromU32(values.name);
    if (m_presetName->GetValue() != name)
        ShowText(m_presetName, name);
}

void MainWindow::ApplyEffect(int effect, bool announce)
{
    const vela::EffectView view = vela::effectView(effect);
    ShowEffect(view);
    m_param1->SetValue(view.defaults[0]);
    m_param2->SetValue(view.defaults[1]);
    m_param3->SetValue(view.defaults[2]);
    if (announce && m_connected)
        SendSysEx(vela::effectSelect(effect));
}

void MainWindow::ShowEffect(const vela::EffectView& view)
{
    // Setting a slider's range reconfigures it and lays it out again, even to
    // the range it has: most presets keep the one the panel shows.
    if (m_param3->GetMin() != 0 || m_param3->GetMax() != view.param3Max)
        m_param3->SetRange(0, view.param3Max);
    Relabel(m_param1Label, view.labels[0]);
    Relabel(m_param2Label, view.labels[1]);
    Relabel(m_param3Label, view.labels[2]);
    for (int k = 0; k < SettingCatalogue::kRotorSettingCount; ++k)
        m_settings[k]->Enable(view.rotorSettings);
    if (view.rotorSettings)
        for (int k = SettingCatalogue::kRotorSettingCount; k < SettingCatalogue::kCount; ++k)
            m_settings[k]->Enable();
}

void MainWindow::OnEffectSelected(wxCommandEvent&)
{
    const int effect = m_effect->GetSelection();
    if (!vela::EffectCatalogue::contains(effect))
        return;
    FollowScreen();
    ApplyEffect(effect, true);
    Settle("Effect");
}

void MainWindow::OnPresetSelected(wxCommandEvent&)
{
    const int slot = m_presetList->GetSelection();
    if (!m_bank.holds(slot))
        return;
    // Edits left on screen stay in the undo history: undo brings them back.
    const vela::EditorState& last = m_lastState;
    const bool leavesEdits =
        last.bank.holds(last.selected) && vela::panelEdited(last.panel, last.bank.record(last.selected));
    ShowPreset(slot, true);
    Settle(leavesEdits ? "Select Preset" : nullptr);
}

void MainWindow::OnPresetControl(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id < ID_BYPASS || id > ID_PARAM3)
        return;
    static const char* const kStepNames[] = {"Bypass",      "Overdrive",   "Gain",       "Level",
                                             "Parameter 1", "Parameter 2", "Parameter 3"};
    // Each drag or click of one control is one step of the undo history.
    Settle(kStepNames[id - ID_BYPASS], "control " + std::to_string(id));
    if (!m_connected)
        return;
    // The seven controls in the order of their live parameter numbers.
    const auto parameter = static_cast<vela::Parameter>(id - ID_BYPASS);
    const wxCheckBox* switches[] = {m_bypass, m_overdrive};
    const wxSlider* sliders[] = {m_gain, m_level, m_param1, m_param2, m_param3};
    const int index = id - ID_BYPASS;
    const int position = index < 2 ? (switches[index]->GetValue() ? 1 : 0) : sliders[index - 2]->GetValue();

    const vela::LiveEdit edit = vela::liveEdit(parameter, position, SelectionOf(m_effect));
    SetStatus(wxString::FromUTF8(edit.status));
    FollowScreen();
    SendSysEx(edit.message);
}

void MainWindow::OnSettingSelected(wxCommandEvent& event)
{
    const int setting = event.GetId() - ID_SETTING_BASE;
    Settle("Setting", "setting " + std::to_string(setting));
    if (!m_connected)
        return;
    const int option = m_settings[setting]->GetSelection();
    if (option != wxNOT_FOUND) {
        FollowScreen();
        SendSysEx(vela::settingChange(setting, option));
    }
}

void MainWindow::OnPresetNameMaxLength(wxCommandEvent&)
{
    if (m_bank.count() == 0)
        return;
    ShowError(vela::text::kNameTooLong);
    wxString name = m_presetName->GetValue();
    const std::size_t last = name.find_last_not_of(" \t\r\n");
    name.erase(last == wxString::npos ? 0 : last + 1);
    m_presetName->ChangeValue(name);
    Settle(vela::text::kStepName, "name");
}

vela::PanelValues MainWindow::PanelFromControls() const
{
    vela::PanelValues panel;
    panel.effect = SelectionOf(m_effect);
    panel.overdrive = m_overdrive->GetValue();
    panel.bypass = m_bypass->GetValue();
    panel.gain = m_gain->GetValue();
    panel.level = m_level->GetValue();
    panel.params = {m_param1->GetValue(), m_param2->GetValue(), m_param3->GetValue()};
    for (int k = 0; k < SettingCatalogue::kCount; ++k)
        panel.settings[static_cast<std::size_t>(k)] = SelectionOf(m_settings[k]);
    panel.name = ToU32(m_presetName->GetValue());
    return panel;
}
