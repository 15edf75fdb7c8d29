/*
 * Checks the catalogue against its own copy of the documented tables, row for row. A changed text,
 * width, default, option count or initial byte then fails with the row named. It also pins the
 * class boundaries at effects 10 and 8, the out-of-range refusals of row, and the zero tail that
 * Preset::initial adds after the 35 catalogue bytes.
 */
#include "model/Catalogue.h"
#include "model/Preset.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vela;

namespace {

// number is what the test passes to the catalogue functions, so a row moved in the catalogue fails
// even if its texts are right.
struct EffectRow {
    int number;
    const char* name;
    const char* labels[3];
    int defaults[3];
};

// The unit's effect table as documented, row for row.
const EffectRow kDocumentedEffects[] = {
    {0, "ROTARY: ROCK 147", {"HORN LEVEL   ", "REVERB       ", "SPEED        "}, {100, 24, 0}},
    {1, "ROTARY: JAZZ 122", {"HORN LEVEL   ", "REVERB       ", "SPEED        "}, {100, 24, 0}},
    {2, "ROTARY: DISTANT ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {3, "ROTARY: CLOSER  ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {4, "ROTARY: XY MIKES", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {5, "ROTARY: ROCK 1  ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {6, "ROTARY: ROCK 2  ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {7, "ROTARY: MONO    ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {8, "ROTARY: SPLIT   ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {9, "AMP: MODEL 16   ", {"MID. FREQ.   ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {10, "AMP: RA-200     ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {11, "AMP: VARISPEED  ", {"MID. FREQ.   ", "REVERB       ", "ROTARY SPEED "}, {64, 24, 0}},
    {12, "AMP: STACK      ", {"MID. FREQ.   ", "MID. GAIN    ", "REVERB       "}, {64, 64, 24}},
    {13, "AMP: COMBO      ", {"MID. FREQ.   ", "MID. GAIN    ", "REVERB       "}, {64, 64, 24}},
    {14, "EP: PHA+PAN+REV ", {"PANNER RATE  ", "REVERB       ", "PHASER       "}, {64, 24, 0}},
    {15, "EP: PHA+AMP+CHO ", {"BRILLIANCE   ", "REVERB       ", "PHASER       "}, {64, 24, 0}},
    {16, "FX: ANALOG ECHO ", {"FEEDBACK     ", "MIX DRY/WET  ", "ECHO TIME    "}, {40, 64, 80}},
    {17, "FX: PING DELAY  ", {"DELAY TIME   ", "FEEDBACK     ", "MIX DRY/WET  "}, {80, 40, 64}},
    {18, "FX: STEREOPHASER", {"FEEDBACK     ", "REVERB       ", "LFO SPEED    "}, {34, 24, 26}},
    {19, "FX: STEREOCHORUS", {"LFO DEPTH    ", "REVERB       ", "LFO SPEED    "}, {64, 24, 30}},
    {20, "FX: WAH WAH     ", {"LFO SPEED    ", "REVERB       ", "MANUAL WAH   "}, {50, 24, 64}},
    {21, "FX: RING MOD.   ", {"SQR <-> SIN  ", "REVERB       ", "LFO SPEED    "}, {127, 24, 58}},
    {22, "FX: STEP-FILTER ", {"STEP SPEED   ", "REVERB       ", "FILTER SPEED "}, {60, 40, 34}},
    {23, "REVERB: MONO MIX", {"DRY LEVEL    ", "REVERB       ", "             "}, {127, 24, 0}},
    {24, "REVERB: STEREO  ", {"DRY LEVEL    ", "REVERB       ", "             "}, {127, 24, 0}},
    {25, "UTIL: PASS THRU ", {"NONE         ", "NONE         ", "             "}, {0, 0, 0}},
    {26, "UTIL: MUTE      ", {"NONE         ", "NONE         ", "             "}, {0, 0, 0}},
};

// optionCount counts options, one more than the catalogue's highestOption; rows with 3 leave
// options[3] null, and the loop never reads it.
struct SettingRow {
    const char* label;
    int optionCount;
    const char* options[4];
};

const SettingRow kDocumentedSettings[] = {
    {"HORN SLOW MOTOR ", 4, {"UNPLUG", "0,65Hz", "0,77Hz", "0,93Hz"}},
    {"HORN FAST MOTOR ", 4, {"UNPLUG", "6,3 Hz", "6,8 Hz", "7,6 Hz"}},
    {"BASS SLOW MOTOR ", 4, {"UNPLUG", "0,62Hz", "0,72Hz", "0,92Hz"}},
    {"BASS FAST MOTOR ", 4, {"UNPLUG", "5,8 Hz", "6,4 Hz", "7,2 Hz"}},
    {"HORN RAMP UP    ", 3, {"SLOW  ", "NORMAL", "FAST  "}},
    {"HORN RAMP DOWN  ", 3, {"SLOW  ", "NORMAL", "FAST  "}},
    {"BASS RAMP UP    ", 3, {"SLOW  ", "NORMAL", "FAST  "}},
    {"BASS RAMP DOWN  ", 3, {"SLOW  ", "NORMAL", "FAST  "}},
    {"FREQ.MOD. AMOUNT", 3, {"LESS  ", "NORMAL", "MORE  "}},
    {"CROSSOVER CUTOFF", 3, {"LOWER ", "NORMAL", "HIGHER"}},
    {"HORN RESONANCE  ", 4, {"OFF   ", "TYPE 1", "TYPE 2", "TYPE 3"}},
    {"HORN TIMBRE     ", 4, {"DARK  ", "NORMAL", "OPEN  ", "BRIGHT"}},
    {"REVERB LENGTH   ", 4, {"ROOM  ", "STUDIO", "HALL  ", "CHURCH"}},
    {"REVERB TONE     ", 3, {"DARK  ", "NORMAL", "BRIGHT"}},
    {"REVERB GAIN     ", 4, {"OFF   ", "-3 dB ", "0 dB  ", "+3 dB "}},
};

} // namespace

TEST(EffectCatalogue, MatchesTheDocumentedTableRowForRow)
{
    // ASSERT rather than EXPECT: with another count, comparing row for row against the 27
    // documented rows would be meaningless, so the test stops here.
    ASSERT_EQ(EffectCatalogue::kCount, 27);
    for (const EffectRow& row : kDocumentedEffects) {
        // SCOPED_TRACE attaches the effect number to every failure raised inside this loop
        // iteration.
        SCOPED_TRACE(row.number);
        EXPECT_STREQ(EffectCatalogue::name(row.number), row.name);
        // The width is checked apart from the text, so a name cut to 15 characters fails even if
        // the documented copy carried the same slip.
        EXPECT_EQ(std::strlen(EffectCatalogue::name(row.number)), 16u);
        // k runs 1 to 3 because label and defaultValue take the panel's numbering. k = 0 would
        // turn into a huge index and make at throw std::out_of_range.
        for (int k = 1; k <= 3; ++k) {
            EXPECT_STREQ(EffectCatalogue::label(row.number, k), row.labels[k - 1]);
            EXPECT_EQ(std::strlen(EffectCatalogue::label(row.number, k)), 13u);
            EXPECT_EQ(EffectCatalogue::defaultValue(row.number, k), row.defaults[k - 1]);
        }
    }
}

TEST(EffectCatalogue, ClassRulesSplitAtTenAndEight)
{
    for (int effect = 0; effect < EffectCatalogue::kCount; ++effect) {
        SCOPED_TRACE(effect);
        // Effects 9 and 10 are the only ones where the two rules differ: speed switch yes, rotor
        // settings no.
        EXPECT_EQ(EffectCatalogue::hasSpeedSwitch(effect), effect <= 10);
        EXPECT_EQ(EffectCatalogue::usesRotorSettings(effect), effect <= 8);
    }
}

TEST(EffectCatalogue, RefusesNumbersOutsideTheTable)
{
    // Both ends of the range are refused. 255 is the largest value a record's effect byte can
    // hold, so row must throw for it too.
    EXPECT_FALSE(EffectCatalogue::contains(27));
    EXPECT_FALSE(EffectCatalogue::contains(-1));
    EXPECT_THROW(EffectCatalogue::row(27), std::out_of_range);
    EXPECT_THROW(EffectCatalogue::row(255), std::out_of_range);
}

TEST(SettingCatalogue, MatchesTheDocumentedTableRowForRow)
{
    ASSERT_EQ(SettingCatalogue::kCount, 15);
    for (int k = 0; k < SettingCatalogue::kCount; ++k) {
        SCOPED_TRACE(k);
        const SettingRow& row = kDocumentedSettings[k];
        EXPECT_STREQ(SettingCatalogue::label(k), row.label);
        // optionCount adds one to highestOption, so a row stored with 2 must report 3.
        EXPECT_EQ(SettingCatalogue::optionCount(k), row.optionCount);
        for (int i = 0; i < row.optionCount; ++i) {
            EXPECT_STREQ(SettingCatalogue::optionText(k, i), row.options[i]);
            EXPECT_EQ(std::strlen(SettingCatalogue::optionText(k, i)), 6u);
        }
        // For three-option rows the fourth entry must still be six blanks, not a shorter or null
        // text.
        if (row.optionCount == 3) {
            EXPECT_STREQ(SettingCatalogue::optionText(k, 3), "      ");
        }
    }
}

TEST(InitialPreset, HoldsTheDocumentedThirtyFiveBytes)
{
    // name, effect, overdrive, gain, level, params 1-3, bypass, settings 0-14
    const std::uint8_t documented[] = {'I', 'n', 'i', 't', ' ', 'P', 'r', 'e', 's', 'e', 't', ' ',
                                       0,   0,   0,   100, 100, 24,  0,   0,   2,   2,   2,   2,
                                       1,   1,   1,   1,   1,   1,   2,   1,   2,   1,   2};
    // Sizes are compared first; ASSERT stops the byte loop from indexing documented past its end.
    ASSERT_EQ(sizeof(documented), InitialPreset.size());
    for (std::size_t i = 0; i < InitialPreset.size(); ++i)
        EXPECT_EQ(InitialPreset[i], documented[i]) << "byte " << i;

    const Preset initial = Preset::initial();
    // The twelfth name byte is a blank, not zero, so shownName keeps it and the name ends in a
    // space.
    EXPECT_EQ(initial.shownName(), "Init Preset ");
    // Bytes 35 to 63 must be zero, since initial copies only the 35 catalogue bytes into a
    // zero-filled record.
    for (std::size_t i = Preset::kReserved; i < Preset::kLength; ++i)
        EXPECT_EQ(initial[i], 0) << "byte " << i;
}
