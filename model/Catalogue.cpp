/*
 * Holds the unit's fixed tables. kEffects gives each of the 27 effects its name, three parameter
 * labels and three defaults. kSettings gives each of the 15 settings its label, highest option
 * index and four option texts. InitialPreset gives the first 35 bytes of a new record. The tables
 * sit in an unnamed namespace, so other files reach them through the row functions. These check
 * the number first and throw std::out_of_range outside the table, so a bad byte from a record
 * gives an exception rather than a stray row. Row order is the number the record stores.
 */
#include "model/Catalogue.h"

#include <stdexcept>

namespace vela {
namespace {

// clang-format off
const std::array<EffectDescriptor, EffectCatalogue::kCount> kEffects = {{
    {"ROTARY: ROCK 147", {"HORN LEVEL   ", "REVERB       ", "SPEED        "}, {100, 24, 0}},
    {"ROTARY: JAZZ 122", {"HORN LEVEL   ", "REVERB       ", "SPEED        "}, {100, 24, 0}},
    {"ROTARY: DISTANT ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {"ROTARY: CLOSER  ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {"ROTARY: XY MIKES", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {"ROTARY: ROCK 1  ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {"ROTARY: ROCK 2  ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {"ROTARY: MONO    ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {"ROTARY: SPLIT   ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {"AMP: MODEL 16   ", {"MID. FREQ.   ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {"AMP: RA-200     ", {"BALANCE      ", "REVERB       ", "SPEED        "}, {64, 24, 0}},
    {"AMP: VARISPEED  ", {"MID. FREQ.   ", "REVERB       ", "ROTARY SPEED "}, {64, 24, 0}},
    {"AMP: STACK      ", {"MID. FREQ.   ", "MID. GAIN    ", "REVERB       "}, {64, 64, 24}},
    {"AMP: COMBO      ", {"MID. FREQ.   ", "MID. GAIN    ", "REVERB       "}, {64, 64, 24}},
    {"EP: PHA+PAN+REV ", {"PANNER RATE  ", "REVERB       ", "PHASER       "}, {64, 24, 0}},
    {"EP: PHA+AMP+CHO ", {"BRILLIANCE   ", "REVERB       ", "PHASER       "}, {64, 24, 0}},
    {"FX: ANALOG ECHO ", {"FEEDBACK     ", "MIX DRY/WET  ", "ECHO TIME    "}, {40, 64, 80}},
    {"FX: PING DELAY  ", {"DELAY TIME   ", "FEEDBACK     ", "MIX DRY/WET  "}, {80, 40, 64}},
    {"FX: STEREOPHASER", {"FEEDBACK     ", "REVERB       ", "LFO SPEED    "}, {34, 24, 26}},
    {"FX: STEREOCHORUS", {"LFO DEPTH    ", "REVERB       ", "LFO SPEED    "}, {64, 24, 30}},
    {"FX: WAH WAH     ", {"LFO SPEED    ", "REVERB       ", "MANUAL WAH   "}, {50, 24, 64}},
    {"FX: RING MOD.   ", {"SQR <-> SIN  ", "REVERB       ", "LFO SPEED    "}, {127, 24, 58}},
    {"FX: STEP-FILTER ", {"STEP SPEED   ", "REVERB       ", "FILTER SPEED "}, {60, 40, 34}},
    {"REVERB: MONO MIX", {"DRY LEVEL    ", "REVERB       ", "             "}, {127, 24, 0}},
    {"REVERB: STEREO  ", {"DRY LEVEL    ", "REVERB       ", "             "}, {127, 24, 0}},
    {"UTIL: PASS THRU ", {"NONE         ", "NONE         ", "             "}, {0, 0, 0}},
    {"UTIL: MUTE      ", {"NONE         ", "NONE         ", "             "}, {0, 0, 0}},
}};

// highestOption is an index, not a count. Rows with 2 have three real options plus a fourth entry
// of six blanks, so optionText(k, 3) still returns a text of the common width.
const std::array<SettingDescriptor, SettingCatalogue::kCount> kSettings = {{
    {"HORN SLOW MOTOR ", 3, {"UNPLUG", "0,65Hz", "0,77Hz", "0,93Hz"}},
    {"HORN FAST MOTOR ", 3, {"UNPLUG", "6,3 Hz", "6,8 Hz", "7,6 Hz"}},
    {"BASS SLOW MOTOR ", 3, {"UNPLUG", "0,62Hz", "0,72Hz", "0,92Hz"}},
    {"BASS FAST MOTOR ", 3, {"UNPLUG", "5,8 Hz", "6,4 Hz", "7,2 Hz"}},
    {"HORN RAMP UP    ", 2, {"SLOW  ", "NORMAL", "FAST  ", "      "}},
    {"HORN RAMP DOWN  ", 2, {"SLOW  ", "NORMAL", "FAST  ", "      "}},
    {"BASS RAMP UP    ", 2, {"SLOW  ", "NORMAL", "FAST  ", "      "}},
    {"BASS RAMP DOWN  ", 2, {"SLOW  ", "NORMAL", "FAST  ", "      "}},
    {"FREQ.MOD. AMOUNT", 2, {"LESS  ", "NORMAL", "MORE  ", "      "}},
    {"CROSSOVER CUTOFF", 2, {"LOWER ", "NORMAL", "HIGHER", "      "}},
    {"HORN RESONANCE  ", 3, {"OFF   ", "TYPE 1", "TYPE 2", "TYPE 3"}},
    {"HORN TIMBRE     ", 3, {"DARK  ", "NORMAL", "OPEN  ", "BRIGHT"}},
    {"REVERB LENGTH   ", 3, {"ROOM  ", "STUDIO", "HALL  ", "CHURCH"}},
    {"REVERB TONE     ", 2, {"DARK  ", "NORMAL", "BRIGHT", "      "}},
    {"REVERB GAIN     ", 3, {"OFF   ", "-3 dB ", "0 dB  ", "+3 dB "}},
}};
// clang-format on

} // namespace

// Laid out by the Preset offsets: name at 0 to 11, effect to bypass at 12 to 19, settings at 20 to
// 34. Each setting byte is an option index no higher than its row's highestOption; setting 4, for
// instance, is 1 (NORMAL) with highest 2. The three parameter bytes equal effect 0's defaults.
const std::array<std::uint8_t, kInitialPresetLength> InitialPreset = {
    'I', 'n', 'i', 't', ' ', 'P', 'r', 'e', 's', 'e', 't', ' ',          // name
    0,                                                                   // effect: ROTARY: ROCK 147
    0,                                                                   // overdrive off
    0,                                                                   // gain
    100,                                                                 // level
    100, 24,  0,                                                         // parameters 1 to 3
    0,                                                                   // bypass off
    2,   2,   2,   2,   1,   1,   1,   1,   1,   1,   2,   1,   2, 1, 2, // settings 0 to 14
};

const EffectDescriptor& EffectCatalogue::row(int effect)
{
    // contains accepts 0 to 26 only, so -1, 27 or 255 throws before the array is indexed.
    if (!contains(effect))
        throw std::out_of_range("effect number outside the catalogue");
    return kEffects[static_cast<std::size_t>(effect)];
}

const SettingDescriptor& SettingCatalogue::row(int setting)
{
    // The same range check, written out for 0 to 14; the size_t cast below is reached only with a
    // non-negative number.
    if (setting < 0 || setting >= kCount)
        throw std::out_of_range("setting number outside the catalogue");
    return kSettings[static_cast<std::size_t>(setting)];
}

} // namespace vela
