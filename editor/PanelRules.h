#pragma once

#include "device/Messages.h"
#include "model/Catalogue.h"
#include "model/PresetBank.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>

// The preset editor's rules, apart from its controls: what a record shows,
// how an effect governs the parameter controls, which live message each edit
// sends, and the record Write Preset builds from the panel.
namespace vela {

constexpr int kSliderMax = 127; // every slider spans a MIDI data byte
constexpr int kNoSelection = -1;

// What the effect decides for the parameter controls.
struct EffectView {
    std::array<std::string, 3> labels;
    int param3Max = kSliderMax; // 2 for a SLOW/STOP/FAST switch
    std::array<int, 3> defaults{};
    // All fifteen setting choices on; otherwise the twelve rotor choices off
    // and the three reverb choices left as they are.
    bool rotorSettings = true;
};
// An effect this editor does not know gets plain, generic controls.
EffectView effectView(int effect);

// What the panel's controls hold, as plain values.
struct PanelValues {
    int effect = kNoSelection;
    bool overdrive = false;
    bool bypass = false;
    int gain = 0;
    int level = 0;
    std::array<int, 3> params{};
    std::array<int, SettingCatalogue::kCount> settings{};
    std::u32string name; // as typed
};

// A record as the controls show it: choices without a listed entry stay
// unselected, sliders stop at their end, the name loses its trailing blanks.
struct PanelView {
    PanelValues values;
    EffectView effect;
};
PanelView viewOf(const Preset& record);

// The record Write Preset stores for a slot. A choice left without a
// selection (a value this editor cannot show) keeps the byte the slot holds;
// the reserved bytes are zero, as in every record the editor builds.
Preset recordFromPanel(const PanelValues& panel, const Preset& stored);

// Twelve name bytes: the name padded with blanks, and every character that a
// 7-bit MIDI data byte cannot carry stored as a visible '?'.
std::array<std::uint8_t, Preset::kNameLength> sevenBitName(const std::u32string& name);

// The live message of a switch or slider, and its status line.
struct LiveEdit {
    SysExMessage message;
    std::string status;
};
// `position`: the control's value (1 or 0 for a switch); `effectOnScreen`:
// the effect choice's entry, which decides what parameter 3 is.
LiveEdit liveEdit(Parameter parameter, int position, int effectOnScreen);

// The two dumps of Move UP / Move Down: slot `from` gets the neighbour's
// record first, then the neighbour's slot gets the moved one. The unit
// stores one dump before it takes the next.
constexpr int kMovePauseMs = 100;
struct MovePlan {
    int from = 0;
    int to = 0;
    SysExMessage first;
    SysExMessage second;
};
// Nothing for an empty bank, no selected line, or a move past slot 0 or 31.
std::optional<MovePlan> planMove(const PresetBank& bank, int selected, bool up);

// When the panel shows the dumps of a bank download. They arrive one a turn
// of the event loop, and filling the panel for each would show presets the
// next dump replaces at once. So the panel waits for a pause in the dumps
// (the last dump of the bank is shown at once by the caller), yet shows what
// arrived at least once every kMaxWait while the dumps keep coming.
class DownloadPanelPace {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPause{100};
    static constexpr std::chrono::milliseconds kMaxWait{1000};

    // A dump's panel is due at `now`: true to show it now, false to show it
    // after kPause without another dump.
    bool showNow(Clock::time_point now)
    {
        if (!m_dueSince)
            m_dueSince = now;
        return now - *m_dueSince >= kMaxWait;
    }
    // The panel shows what was due.
    void shown() { m_dueSince.reset(); }

private:
    std::optional<Clock::time_point> m_dueSince; // the oldest dump not shown
};

} // namespace vela
