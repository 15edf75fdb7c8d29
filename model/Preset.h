#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vela {

// One preset in the unit's own 64-byte layout, kept byte for byte as the unit
// sends it so it can be stored, moved, uploaded and saved without conversion.
struct Preset {
    static constexpr std::size_t kLength = 64;
    static constexpr std::size_t kNameLength = 12;

    // Field offsets within the record. The two switches lie apart: overdrive
    // at 13, bypass at 19 (live parameter messages number them the other way).
    static constexpr std::size_t kName = 0;
    static constexpr std::size_t kEffect = 12;
    static constexpr std::size_t kOverdrive = 13;
    static constexpr std::size_t kGain = 14;
    static constexpr std::size_t kLevel = 15;
    static constexpr std::size_t kParam1 = 16;
    static constexpr std::size_t kParam2 = 17;
    static constexpr std::size_t kParam3 = 18;
    static constexpr std::size_t kBypass = 19;
    static constexpr std::size_t kSettings = 20; // 15 option indexes
    static constexpr std::size_t kReserved = 35; // 29 bytes, kept as received

    std::array<std::uint8_t, kLength> bytes{};

    std::uint8_t operator[](std::size_t offset) const { return bytes[offset]; }
    std::uint8_t& operator[](std::size_t offset) { return bytes[offset]; }

    std::uint8_t setting(int k) const { return bytes[kSettings + static_cast<std::size_t>(k)]; }

    // The name as shown: the twelve characters up to the first zero byte,
    // trailing blanks kept. One char per byte, unconverted.
    std::string shownName() const;

    // The initial preset of "Init Preset": the catalogue's 35 bytes, then zeros.
    static Preset initial();

    bool operator==(const Preset& other) const { return bytes == other.bytes; }
    bool operator!=(const Preset& other) const { return !(*this == other); }
};

// The name without trailing blanks, tabs, carriage returns and line feeds, as
// the name field shows it.
std::string trimTrailingSpace(std::string text);

} // namespace vela
