// MainWindow's preset editor: loading a bank slot into the controls, the
// effect's hold on the parameter controls, and the live messages of each edit.
#include "model/Catalogue.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <algorithm>
#include <iterator>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using vela::EffectCatalogue;
using vela::Preset;
using vela::SettingCatalogue;

namespace {

constexpr int kSliderMax = 127;
constexpr int kSpeedSwitchMax = 2; // SLOW, STOP, FAST
const char* const kSpeedSwitchNames[] = {"SLOW", "STOP", "FAST"};
const char* const kGenericLabels[] = {"PARAM 1", "PARAM 2", "PARAM 3"};
constexpr char kUnsendableCharacter = '?';

// Values set by the program never reach a handler: every setter here is one
// of the toolkit's calls that raise no event.
void SetSliderClamped(wxSlider* slider, int value)
{
    slider->SetValue(std::min(value, slider->GetMax()));
}

void SelectOption(SettingChoice* choice, int index)
{
    // An index the choice does not list leaves it without a selection; the
    // stored byte is then kept as it is by Write Preset.
    choice->SetSelection(index < static_cast<int>(choice->GetCount()) ? index : wxNOT_FOUND);
}

wxString OnOff(bool on)
{
    return on ? "ON" : "OFF";
}

// Relabelling costs a text layout; most presets keep the labels they had.
void Relabel(wxStaticText* label, const wxString& text)
{
    if (label->GetLabel() != text)
        label->SetLabel(text);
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

    const Preset& record = m_bank.record(slot);
    const int effect = record[Preset::kEffect];
    if (EffectCatalogue::contains(effect)) {
        m_effect->SetSelection(effect);
        ApplyEffect(effect, false);
    } else {
        // An effect this editor does not know: no entry, plain controls.
        m_effect->SetSelection(wxNOT_FOUND);
        Relabel(m_param1Label, kGenericLabels[0]);
        Relabel(m_param2Label, kGenericLabels[1]);
        Relabel(m_param3Label, kGenericLabels[2]);
        m_param3->SetRange(0, kSliderMax);
        for (SettingChoice* choice : m_settings)
            choice->Enable();
    }

    m_overdrive->SetValue(record[Preset::kOverdrive] == 1);
    SetSliderClamped(m_gain, record[Preset::kGain]);
    SetSliderClamped(m_level, record[Preset::kLevel]);
    SetSliderClamped(m_param1, record[Preset::kParam1]);
    SetSliderClamped(m_param2, record[Preset::kParam2]);
    SetSliderClamped(m_param3, record[Preset::kParam3]);
    m_bypass->SetValue(record[Preset::kBypass] == 1);
    for (int k = 0; k < SettingCatalogue::kCount; ++k)
        SelectOption(m_settings[k], record.setting(k));
    const wxString name = wxString::From8BitData(vela::trimTrailingSpace(record.shownName()).c_str());
    if (m_presetName->GetValue() != name)
        m_presetName->ChangeValue(name);

    if (announce) {
        if (m_connected)
            SendSysEx(vela::presetSelect(slot));
        SetStatus(wxString::Format("Selected preset n. %d: %s", slot, m_presetList->GetString(slot)));
    }
}

void MainWindow::ApplyEffect(int effect, bool announce)
{
    m_param3->SetRange(0, EffectCatalogue::hasSpeedSwitch(effect) ? kSpeedSwitchMax : kSliderMax);
    Relabel(m_param1Label, EffectCatalogue::label(effect, 1));
    Relabel(m_param2Label, EffectCatalogue::label(effect, 2));
    Relabel(m_param3Label, EffectCatalogue::label(effect, 3));
    m_param1->SetValue(EffectCatalogue::defaultValue(effect, 1));
    m_param2->SetValue(EffectCatalogue::defaultValue(effect, 2));
    m_param3->SetValue(EffectCatalogue::defaultValue(effect, 3));

    const bool rotor = EffectCatalogue::usesRotorSettings(effect);
    for (int k = 0; k < SettingCatalogue::kRotorSettingCount; ++k)
        m_settings[k]->Enable(rotor);
    if (rotor)
        for (int k = SettingCatalogue::kRotorSettingCount; k < SettingCatalogue::kCount; ++k)
            m_settings[k]->Enable();

    if (announce && m_connected)
        SendSysEx(vela::effectSelect(effect));
}

void MainWindow::OnEffectSelected(wxCommandEvent&)
{
    const int effect = m_effect->GetSelection();
    if (EffectCatalogue::contains(effect))
        ApplyEffect(effect, true);
}

void MainWindow::OnPresetSelected(wxCommandEvent&)
{
    const int slot = m_presetList->GetSelection();
    if (m_bank.holds(slot))
        ShowPreset(slot, true);
}

void MainWindow::OnPresetControl(wxCommandEvent& event)
{
    if (!m_connected)
        return;

    const int id = event.GetId();
    const auto parameter = static_cast<vela::Parameter>(id - ID_BYPASS);
    int value = 0;
    wxString status;
    switch (id) {
    case ID_BYPASS:
        value = m_bypass->GetValue() ? 1 : 0;
        status = "Bypass: " + OnOff(value);
        break;
    case ID_OVERDRIVE:
        value = m_overdrive->GetValue() ? 1 : 0;
        status = "Overdrive: " + OnOff(value);
        break;
    case ID_PARAM3: {
        // Which kind parameter 3 is follows the effect on screen, not the bank.
        // Before any effect is picked the slider spans 0..127 and is a value.
        const int effect = m_effect->GetSelection();
        const int position = m_param3->GetValue();
        if (EffectCatalogue::contains(effect) && EffectCatalogue::hasSpeedSwitch(effect) &&
            position <= kSpeedSwitchMax) {
            value = position * vela::kSpeedSwitchStep;
            status.Printf("Slider: Parameter 3, value: %s", kSpeedSwitchNames[position]);
        } else {
            value = position;
            status.Printf("Slider: Parameter 3, value: %d", value);
        }
        break;
    }
    default: {
        // Gain, level and parameters 1 and 2: the position as it is.
        const struct {
            int id;
            wxSlider* slider;
            const char* name;
        } plain[] = {{ID_GAIN, m_gain, "Gain"},
                     {ID_LEVEL, m_level, "Level"},
                     {ID_PARAM1, m_param1, "Parameter 1"},
                     {ID_PARAM2, m_param2, "Parameter 2"}};
        const auto row = std::find_if(std::begin(plain), std::end(plain), [id](const auto& r) { return r.id == id; });
        if (row == std::end(plain))
            return;
        value = row->slider->GetValue();
        status.Printf("Slider: %s, value: %d", row->name, value);
        break;
    }
    }
    SetStatus(status);
    SendSysEx(vela::parameterChange(parameter, value));
}

void MainWindow::OnSettingSelected(wxCommandEvent& event)
{
    if (!m_connected)
        return;
    const int setting = event.GetId() - ID_SETTING_BASE;
    const int option = m_settings[setting]->GetSelection();
    if (option != wxNOT_FOUND)
        SendSysEx(vela::settingChange(setting, option));
}

void MainWindow::OnPresetNameMaxLength(wxCommandEvent&)
{
    if (m_bank.count() == 0)
        return;
    ShowError("Error: preset name must be max 12 characters.");
    wxString name = m_presetName->GetValue();
    const std::size_t last = name.find_last_not_of(" \t\r\n");
    name.erase(last == wxString::npos ? 0 : last + 1);
    m_presetName->ChangeValue(name);
}

Preset MainWindow::PresetFromControls(int slot) const
{
    // A control left without a selection (a stored value this editor does
    // not list) keeps the byte the slot holds.
    const Preset& stored = m_bank.record(slot);
    Preset record;

    // SysEx carries 7-bit bytes only: a character beyond ASCII would break the
    // dump on the wire, so it is stored as a visible '?'.
    const wxString name = m_presetName->GetValue();
    for (std::size_t i = 0; i < Preset::kNameLength; ++i) {
        const wxUniChar c = i < name.length() ? name[i] : wxUniChar(' ');
        record[Preset::kName + i] = c.GetValue() < 0x80 ? static_cast<std::uint8_t>(c.GetValue())
                                                        : static_cast<std::uint8_t>(kUnsendableCharacter);
    }

    const auto selectionOr = [](const auto* choice, std::uint8_t fallback) {
        const int selection = choice->GetSelection();
        return selection == wxNOT_FOUND ? fallback : static_cast<std::uint8_t>(selection);
    };
    record[Preset::kEffect] = selectionOr(m_effect, stored[Preset::kEffect]);
    record[Preset::kOverdrive] = m_overdrive->GetValue() ? 1 : 0;
    record[Preset::kGain] = static_cast<std::uint8_t>(m_gain->GetValue());
    record[Preset::kLevel] = static_cast<std::uint8_t>(m_level->GetValue());
    record[Preset::kParam1] = static_cast<std::uint8_t>(m_param1->GetValue());
    record[Preset::kParam2] = static_cast<std::uint8_t>(m_param2->GetValue());
    record[Preset::kParam3] = static_cast<std::uint8_t>(m_param3->GetValue());
    record[Preset::kBypass] = m_bypass->GetValue() ? 1 : 0;
    for (int k = 0; k < SettingCatalogue::kCount; ++k)
        record[Preset::kSettings + static_cast<std::size_t>(k)] = selectionOr(m_settings[k], stored.setting(k));
    return record;
}
