#pragma once

#include <array>
#include <cstdint>

// The unit's built-in vocabulary: its 27 effects, its 15 rotor and reverb
// settings and the record that "Init Preset" writes. The texts are the unit's
// own, blank-padded to fixed widths; they are shown exactly as stored.
namespace vela {

struct EffectDescriptor {
    const char* name;                  // 16 characters, blank-padded
    std::array<const char*, 3> labels; // 13 characters each, blank-padded
    std::array<std::uint8_t, 3> defaults;
};

struct SettingDescriptor {
    const char* label;                  // 16 characters, blank-padded
    std::uint8_t highestOption;         // 2 or 3
    std::array<const char*, 4> options; // 6 characters each, blank-padded
};

class EffectCatalogue {
public:
    static constexpr int kCount = 27;
    // Effects up to this number turn parameter 3 into a SLOW/STOP/FAST switch.
    static constexpr int kLastSpeedSwitchEffect = 10;
    // Effects up to this number use the twelve rotor settings.
    static constexpr int kLastRotorEffect = 8;

    static bool contains(int effect) { return effect >= 0 && effect < kCount; }
    static const EffectDescriptor& row(int effect);
    static const char* name(int effect) { return row(effect).name; }
    // k counts from 1, as the parameters are numbered on the panel.
    static const char* label(int effect, int k) { return row(effect).labels.at(k - 1); }
    static int defaultValue(int effect, int k) { return row(effect).defaults.at(k - 1); }
    static bool hasSpeedSwitch(int effect) { return effect <= kLastSpeedSwitchEffect; }
    static bool usesRotorSettings(int effect) { return effect <= kLastRotorEffect; }
};

class SettingCatalogue {
public:
    static constexpr int kCount = 15;
    // Rows 0 to 11 drive the rotors; rows 12 to 14 are the reverb.
    static constexpr int kRotorSettingCount = 12;

    static const SettingDescriptor& row(int setting);
    static const char* label(int setting) { return row(setting).label; }
    static int optionCount(int setting) { return row(setting).highestOption + 1; }
    static const char* optionText(int setting, int index) { return row(setting).options.at(index); }
};

// Record bytes 0 to 34 of a freshly initialised preset; bytes 35 to 63 are 0.
inline constexpr std::size_t kInitialPresetLength = 35;
extern const std::array<std::uint8_t, kInitialPresetLength> InitialPreset;

} // namespace vela
