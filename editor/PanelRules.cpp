/*
 * Turns stored preset records into what the editor panel shows, and panel values back into
 * records, and builds the live messages and move plans the window sends. effectView takes labels,
 * defaults and the parameter 3 range from the effect catalogue; viewOf uses it to clamp each
 * stored value into its control's range. recordFromPanel goes the other way and keeps the stored
 * effect and settings wherever the panel has no selection. liveEdit and planMove only build
 * messages and change no bank.
 */
#include "editor/PanelRules.h"

#include <algorithm>
#include <cstdio>

namespace vela {
namespace {

const char* const kGenericLabels[] = {"PARAM 1", "PARAM 2", "PARAM 3"};
const char* const kSpeedSwitchNames[] = {"SLOW", "STOP", "FAST"};
constexpr char32_t kLastSevenBit = 0x7F;
constexpr char kUnsendableCharacter = '?';

// A stored option index past the setting's catalogue options shows as no selection rather than as
// an invalid choice.
int optionOrNone(int setting, int index)
{
    return index < SettingCatalogue::optionCount(setting) ? index : kNoSelection;
}

// Fills a fixed 64-byte buffer, and snprintf cuts anything longer.
std::string format(const char* pattern, const char* name, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, name, value);
    return text;
}

} // namespace

EffectView effectView(int effect)
{
    EffectView view;
    // An effect outside the catalogue gets generic labels only; defaults, the parameter 3 range
    // and the rotor flag keep the view's initial values.
    if (!EffectCatalogue::contains(effect)) {
        for (int k = 0; k < 3; ++k)
            view.labels[static_cast<std::size_t>(k)] = kGenericLabels[k];
        return view;
    }
    for (int k = 1; k <= 3; ++k) {
        view.labels[static_cast<std::size_t>(k - 1)] = EffectCatalogue::label(effect, k);
        view.defaults[static_cast<std::size_t>(k - 1)] = EffectCatalogue::defaultValue(effect, k);
    }
    // A speed-switch effect's parameter 3 slider has three positions, 0 to 2.
    view.param3Max = EffectCatalogue::hasSpeedSwitch(effect) ? kSpeedSwitchLastPosition : kSliderMax;
    view.rotorSettings = EffectCatalogue::usesRotorSettings(effect);
    return view;
}

PanelView viewOf(const Preset& record)
{
    PanelView view;
    const int effect = record[Preset::kEffect];
    view.effect = effectView(effect);
    PanelValues& v = view.values;
    v.effect = EffectCatalogue::contains(effect) ? effect : kNoSelection;
    // A switch shows on only for exactly 1.
    v.overdrive = record[Preset::kOverdrive] == 1;
    v.bypass = record[Preset::kBypass] == 1;
    v.gain = std::min<int>(record[Preset::kGain], kSliderMax);
    v.level = std::min<int>(record[Preset::kLevel], kSliderMax);
    v.params = {std::min<int>(record[Preset::kParam1], kSliderMax), std::min<int>(record[Preset::kParam2], kSliderMax),
                std::min<int>(record[Preset::kParam3], view.effect.param3Max)};
    for (int k = 0; k < SettingCatalogue::kCount; ++k)
        v.settings[static_cast<std::size_t>(k)] = optionOrNone(k, record.setting(k));
    const std::string name = trimTrailingSpace(record.shownName());
    // One character per byte, as the unit stores it.
    v.name.assign(name.begin(), name.end());
    // Where char is signed, a byte above 127 widens to a huge char32_t; masking keeps the byte, so
    // 0xE9 stays 0xE9.
    for (char32_t& c : v.name)
        c &= 0xFF;
    return view;
}

// Pads with spaces to the record's name length, drops characters past it, and turns any character
// above 0x7F into '?' so each byte stays a MIDI data byte.
std::array<std::uint8_t, Preset::kNameLength> sevenBitName(const std::u32string& name)
{
    std::array<std::uint8_t, Preset::kNameLength> bytes;
    bytes.fill(' ');
    for (std::size_t i = 0; i < bytes.size() && i < name.size(); ++i)
        bytes[i] = name[i] <= kLastSevenBit ? static_cast<std::uint8_t>(name[i])
                                            : static_cast<std::uint8_t>(kUnsendableCharacter);
    return bytes;
}

// Builds a fresh record from the panel; only the effect and the settings fall back to the stored
// record when the panel has no selection for them.
Preset recordFromPanel(const PanelValues& panel, const Preset& stored)
{
    const auto selectionOr = [](int selection, std::uint8_t fallback) {
        return selection == kNoSelection ? fallback : static_cast<std::uint8_t>(selection);
    };
    const auto byteOf = [](int value) { return static_cast<std::uint8_t>(value); };

    Preset record;
    const auto name = sevenBitName(panel.name);
    std::copy(name.begin(), name.end(), record.bytes.begin() + Preset::kName);
    record[Preset::kEffect] = selectionOr(panel.effect, stored[Preset::kEffect]);
    record[Preset::kOverdrive] = panel.overdrive ? 1 : 0;
    record[Preset::kGain] = byteOf(panel.gain);
    record[Preset::kLevel] = byteOf(panel.level);
    record[Preset::kParam1] = byteOf(panel.params[0]);
    record[Preset::kParam2] = byteOf(panel.params[1]);
    record[Preset::kParam3] = byteOf(panel.params[2]);
    record[Preset::kBypass] = panel.bypass ? 1 : 0;
    for (int k = 0; k < SettingCatalogue::kCount; ++k)
        record[Preset::kSettings + static_cast<std::size_t>(k)] =
            selectionOr(panel.settings[static_cast<std::size_t>(k)], stored.setting(k));
    return record;
}

// The message carries the live value for the effect on screen, while the status text shows the
// control's position: speed-switch position 2 sends 126 and reads FAST.
LiveEdit liveEdit(Parameter parameter, int position, int effectOnScreen)
{
    LiveEdit edit;
    edit.message = parameterChange(parameter, liveValueOf(parameter, position, effectOnScreen));
    switch (parameter) {
    case Parameter::Bypass:
        edit.status = std::string("Bypass: ") + (position ? "ON" : "OFF");
        break;
    case Parameter::Overdrive:
        edit.status = std::string("Overdrive: ") + (position ? "ON" : "OFF");
        break;
    case Parameter::Gain:
        edit.status = format("Slider: %s, value: %d", "Gain", position);
        break;
    case Parameter::Level:
        edit.status = format("Slider: %s, value: %d", "Level", position);
        break;
    case Parameter::Param1:
        edit.status = format("Slider: %s, value: %d", "Parameter 1", position);
        break;
    case Parameter::Param2:
        edit.status = format("Slider: %s, value: %d", "Parameter 2", position);
        break;
    case Parameter::Param3:
        // Before any effect is picked the slider spans 0..127 and is a value.
        if (isSpeedSwitchPosition(effectOnScreen, position))
            edit.status = std::string("Slider: Parameter 3, value: ") + kSpeedSwitchNames[position];
        else
            edit.status = format("Slider: %s, value: %d", "Parameter 3", position);
        break;
    }
    return edit;
}

// Swaps the selected line with its neighbour: moving slot 3 up makes the first dump put record 2
// into slot 3 and the second put record 3 into slot 2.
std::optional<MovePlan> planMove(const PresetBank& bank, int selected, bool up)
{
    if (bank.count() == 0 || selected < 0 || selected >= PresetBank::kSlots)
        return std::nullopt;
    // The bound below is the bank's last slot, not the last line held: a move
    // down from the last line appends the moved preset.
    if ((up && selected == 0) || (!up && selected == PresetBank::kSlots - 1))
        return std::nullopt;
    MovePlan plan;
    plan.from = selected;
    plan.to = up ? selected - 1 : selected + 1;
    plan.first = presetDump(plan.from, bank.record(plan.to));
    plan.second = presetDump(plan.to, bank.record(plan.from));
    return plan;
}

} // namespace vela
