/*
 * Tests the rules behind the editor panel. An effect number decides labels, parameter 3's range,
 * defaults and whether rotor settings apply. Each live edit has its own message and status text. A
 * stored record is shown on the panel and built back from panel values. The file also covers
 * moving a preset between slots and the pace at which the download panel is shown.
 */
#include "editor/PanelRules.h"
#include "device/Hex.h"

#include <gtest/gtest.h>

using namespace vela;

namespace {

// Copies at most kNameLength characters, stopping at the string's terminator; every other byte
// keeps Preset's default except the effect.
Preset Named(const char* name, std::uint8_t effect)
{
    Preset p;
    for (std::size_t i = 0; i < Preset::kNameLength && name[i]; ++i)
        p[Preset::kName + i] = static_cast<std::uint8_t>(name[i]);
    p[Preset::kEffect] = effect;
    return p;
}

} // namespace

TEST(PanelRules, TheEffectDecidesLabelsRangeDefaultsAndRotorChoices)
{
    struct Case {
        int effect;
        const char* label3;
        int param3Max;
        std::array<int, 3> defaults;
        bool rotor;
    };
    // Catalogued effects 0 to 10 have a three-position speed switch (param3Max 2), and only 0 and
    // 8 allow rotor settings. From 11 on, parameter 3 spans 0 to 127. Catalogued labels are padded
    // to 13 characters, while unknown numbers get unpadded generic labels, zero defaults and rotor
    // settings on.
    const Case cases[] = {
        {0, "SPEED        ", 2, {100, 24, 0}, true},
        {8, "SPEED        ", 2, {64, 24, 0}, true},
        {9, "SPEED        ", 2, {64, 24, 0}, false},
        {10, "SPEED        ", 2, {64, 24, 0}, false},
        {11, "ROTARY SPEED ", 127, {64, 24, 0}, false},
        {12, "REVERB       ", 127, {64, 64, 24}, false},
        {16, "ECHO TIME    ", 127, {40, 64, 80}, false},
        {26, "             ", 127, {0, 0, 0}, false},
        // Numbers the catalogue does not hold: generic controls, every choice
        // on, and no table read past its end.
        {27, "PARAM 3", 127, {0, 0, 0}, true},
        {255, "PARAM 3", 127, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        const EffectView view = effectView(c.effect);
        EXPECT_EQ(view.labels[2], c.label3) << c.effect;
        EXPECT_EQ(view.param3Max, c.param3Max) << c.effect;
        EXPECT_EQ(view.defaults, c.defaults) << c.effect;
        EXPECT_EQ(view.rotorSettings, c.rotor) << c.effect;
    }
}

TEST(PanelRules, LiveEditsCarryTheirValuesAndStatusTexts)
{
    struct Case {
        Parameter parameter;
        int position;
        int effectOnScreen;
        const char* message;
        const char* status;
    };
    // Each edit is a parameter change F0 08 45 1D index value F7. On a speed-switch effect (5,
    // 10), parameter 3 sends position × 63: 2 × 63 = 126 = 7E. On effect 11, or with no effect
    // selected, the position is sent as it is.
    const Case cases[] = {
        {Parameter::Bypass, 1, 0, "F0 08 45 1D 00 01 F7", "Bypass: ON"},
        {Parameter::Bypass, 0, 0, "F0 08 45 1D 00 00 F7", "Bypass: OFF"},
        {Parameter::Overdrive, 1, 0, "F0 08 45 1D 01 01 F7", "Overdrive: ON"},
        {Parameter::Gain, 127, 0, "F0 08 45 1D 02 7F F7", "Slider: Gain, value: 127"},
        {Parameter::Level, 0, 0, "F0 08 45 1D 03 00 F7", "Slider: Level, value: 0"},
        {Parameter::Param1, 64, 12, "F0 08 45 1D 04 40 F7", "Slider: Parameter 1, value: 64"},
        {Parameter::Param2, 5, 12, "F0 08 45 1D 05 05 F7", "Slider: Parameter 2, value: 5"},
        // Parameter 3 of a speed-switch effect: position x 63 and its name.
        {Parameter::Param3, 0, 5, "F0 08 45 1D 06 00 F7", "Slider: Parameter 3, value: SLOW"},
        {Parameter::Param3, 1, 5, "F0 08 45 1D 06 3F F7", "Slider: Parameter 3, value: STOP"},
        {Parameter::Param3, 2, 10, "F0 08 45 1D 06 7E F7", "Slider: Parameter 3, value: FAST"},
        // Any other effect: the position as it is.
        {Parameter::Param3, 100, 12, "F0 08 45 1D 06 64 F7", "Slider: Parameter 3, value: 100"},
        {Parameter::Param3, 2, 11, "F0 08 45 1D 06 02 F7", "Slider: Parameter 3, value: 2"},
        // Before any effect is picked the slider spans 0..127: a plain value,
        // never a value above 127.
        {Parameter::Param3, 100, kNoSelection, "F0 08 45 1D 06 64 F7", "Slider: Parameter 3, value: 100"},
        {Parameter::Param3, 2, kNoSelection, "F0 08 45 1D 06 02 F7", "Slider: Parameter 3, value: 2"},
    };
    for (const Case& c : cases) {
        const LiveEdit edit = liveEdit(c.parameter, c.position, c.effectOnScreen);
        EXPECT_EQ(toHex(edit.message), c.message) << c.status;
        EXPECT_EQ(edit.status, c.status);
    }
}

TEST(PanelRules, ARecordShowsSafelyWhateverItHolds)
{
    // viewOf clamps what it cannot show. Overdrive is on only for exactly 1, and gain 200 becomes
    // kSliderMax. On speed-switch effect 3, parameter 3 at 100 becomes position 2. Setting 4 has
    // three options, so 3 gives no selection, while setting 10 accepts 3. Trailing blanks are
    // trimmed from the name.
    Preset record = Named("Odd Values  ", 3);
    record[Preset::kOverdrive] = 2; // not exactly 1: off
    record[Preset::kBypass] = 1;
    record[Preset::kGain] = 200;       // past the slider: at its end
    record[Preset::kParam3] = 100;     // past the speed switch: at its end
    record[Preset::kSettings + 4] = 3; // a three-option setting: no entry
    record[Preset::kSettings + 10] = 3;

    const PanelView view = viewOf(record);
    EXPECT_EQ(view.values.effect, 3);
    EXPECT_FALSE(view.values.overdrive);
    EXPECT_TRUE(view.values.bypass);
    EXPECT_EQ(view.values.gain, kSliderMax);
    EXPECT_EQ(view.values.params[2], 2);
    EXPECT_EQ(view.values.settings[4], kNoSelection);
    EXPECT_EQ(view.values.settings[10], 3);
    EXPECT_EQ(view.values.name, U"Odd Values");

    Preset unknown = Named("AB", 40);
    const PanelView generic = viewOf(unknown);
    // Effect 40 is not catalogued, so no effect is selected and the generic labels appear.
    EXPECT_EQ(generic.values.effect, kNoSelection);
    EXPECT_EQ(generic.effect.labels[0], "PARAM 1");
    EXPECT_EQ(generic.values.name, U"AB") << "the name ends at the first zero byte";
}

TEST(PanelRules, WritePresetBuildsTheRecordFromThePanel)
{
    // Bytes the panel cannot express are set here to see which survive.
    Preset stored = Named("Stored      ", 40); // an effect this editor does not list
    stored[Preset::kSettings + 2] = 9;
    stored[Preset::kReserved] = 0x55;

    PanelValues panel = viewOf(stored).values;
    panel.name = U"Fünf";
    panel.gain = 90;
    panel.params = {1, 2, 2};
    panel.overdrive = true;

    // The name is turned to 7-bit (ü becomes '?') and padded with blanks to 12. An effect or
    // option that is not selected keeps the stored byte. Parameter 3 is stored as the switch
    // position, and every byte from kReserved to the end is written as 0 even though the stored
    // record held 0x55.
    const Preset built = recordFromPanel(panel, stored);
    EXPECT_EQ(built.shownName(), "F?nf        ") << "padded with blanks, beyond ASCII as '?'";
    EXPECT_EQ(built[Preset::kEffect], 40) << "no effect selected keeps the stored byte";
    EXPECT_EQ(built.setting(2), 9) << "no option selected keeps the stored byte";
    EXPECT_EQ(built[Preset::kGain], 90);
    EXPECT_EQ(built[Preset::kOverdrive], 1);
    EXPECT_EQ(built[Preset::kParam3], 2) << "the switch position, not x 63";
    for (std::size_t i = Preset::kReserved; i < Preset::kLength; ++i)
        EXPECT_EQ(built[i], 0) << "reserved byte " << i;

    const auto cut = sevenBitName(U"A name longer than twelve");
    EXPECT_EQ(std::string(cut.begin(), cut.end()), "A name longe") << "only the first twelve characters";
}

TEST(PanelRules, AMoveSwapsTwoSlotsInTwoDumps)
{
    PresetBank bank;
    for (int slot = 0; slot < 10; ++slot)
        bank.store(slot, Named("P", static_cast<std::uint8_t>(slot)));

    // Slots 0 to 9 are filled. Moving slot 5 up gives two dumps: the neighbour's record into slot
    // 5, then the moved record into slot 4.
    const auto up = planMove(bank, 5, true);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->to, 4);
    EXPECT_EQ(up->first, presetDump(5, bank.record(4))) << "the selected slot gets its neighbour first";
    EXPECT_EQ(up->second, presetDump(4, bank.record(5)));

    // Down from the last line held: the neighbour is an empty slot, and the
    // moved preset is appended.
    const auto down = planMove(bank, 9, false);
    ASSERT_TRUE(down);
    // Slot 10 is empty, so slot 9 receives a default Preset and slot 10 receives the moved record.
    EXPECT_EQ(down->first, presetDump(9, Preset{}));
    EXPECT_EQ(down->second, presetDump(10, bank.record(9)));

    // No plan is made from the top slot, with no line selected, from an empty bank, or down from
    // slot 31 in a full bank.
    EXPECT_FALSE(planMove(bank, 0, true)) << "up from the top";
    EXPECT_FALSE(planMove(bank, -1, false)) << "no line selected";
    EXPECT_FALSE(planMove(PresetBank{}, 3, true)) << "an empty bank";
    PresetBank full;
    for (int slot = 0; slot < PresetBank::kSlots; ++slot)
        full.store(slot, Named("F", 0));
    EXPECT_FALSE(planMove(full, 31, false)) << "down from slot 31";
}

TEST(PanelRules, TheDownloadPanelWaitsForAPauseButNotForever)
{
    using namespace std::chrono_literals;
    DownloadPanelPace pace;
    const auto start = DownloadPanelPace::Clock::now();
    // Dumps 22 ms apart, as on a cable: none is shown while they keep coming
    // (the caller's timer shows the last one after a pause), until the
    // oldest has waited a second.
    int shownAt = -1;
    // With dumps 22 ms apart, showNow stays false until the oldest dump not yet shown has waited
    // 1000 ms. Dump 45 arrives at 990 ms and dump 46 at 1012 ms, so 46 is the first shown.
    for (int dump = 0; dump < 60 && shownAt < 0; ++dump)
        if (pace.showNow(start + dump * 22ms))
            shownAt = dump;
    EXPECT_EQ(shownAt, 46) << "the first dump at or past 1000 ms";

    // Once shown, the next dump waits a whole second again.
    pace.shown();
    const auto later = start + 46 * 22ms;
    EXPECT_FALSE(pace.showNow(later + 22ms));
    EXPECT_FALSE(pace.showNow(later + 22ms + 999ms));
    EXPECT_TRUE(pace.showNow(later + 22ms + 1000ms));
}
