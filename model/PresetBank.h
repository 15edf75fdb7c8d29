#pragma once

#include "model/Preset.h"

#include <array>
#include <optional>

namespace vela {

// The editor's copy of the unit's 32 presets. Slots 0 to count-1 hold
// presets, the rest are zero; slot n is line n of the preset list, so the
// window mirrors every store through the StoreResult it returns.
class PresetBank {
public:
    static constexpr int kSlots = 32;

    struct StoreResult {
        int slot;
        bool appended; // true: a new last line; false: line `slot` replaced
    };

    void clear();

    // Stores a record that arrived with slot number `number`. A number below
    // count replaces that slot; any other is appended as the next slot,
    // whatever its number, so a bank fills in arrival order. With the bank
    // full there is no slot left to append to: nothing is stored and the
    // result is empty.
    std::optional<StoreResult> store(int number, const Preset& record);

    const Preset& record(int slot) const { return m_records.at(static_cast<std::size_t>(slot)); }
    const std::array<Preset, kSlots>& records() const { return m_records; }
    int count() const { return m_count; }
    bool full() const { return m_count == kSlots; }
    bool holds(int slot) const { return slot >= 0 && slot < m_count; }

    // The preset list's line for a slot: the name up to its first zero byte.
    std::string listLine(int slot) const { return record(slot).shownName(); }

private:
    std::array<Preset, kSlots> m_records{};
    int m_count = 0;
};

} // namespace vela
