#pragma once

#include "model/PresetBank.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// What the unit is known to hold: each slot's record as last received from it
// or sent to it, and the slot it was last told to select. Unknown until the
// link says; forgotten when the link goes down.
namespace vela {

class UnitMirror {
public:
    void forget()
    {
        m_records.fill(std::nullopt);
        m_selected.reset();
    }
    void knows(int slot, const Preset& record)
    {
        if (slot >= 0 && slot < PresetBank::kSlots)
            m_records[static_cast<std::size_t>(slot)] = record;
    }
    const std::optional<Preset>& record(int slot) const { return m_records.at(static_cast<std::size_t>(slot)); }
    void selects(int slot) { m_selected = slot; }
    std::optional<int> selected() const { return m_selected; }

    // The slots the editor holds that differ from what the unit is known to
    // hold; a slot the unit was never heard about is not counted.
    std::vector<int> outOfSync(const PresetBank& bank) const
    {
        std::vector<int> slots;
        for (int slot = 0; slot < bank.count(); ++slot) {
            const auto& known = m_records[static_cast<std::size_t>(slot)];
            if (known && *known != bank.record(slot))
                slots.push_back(slot);
        }
        return slots;
    }

    // The unit's whole bank, when every slot is known.
    std::optional<PresetBank> bank() const
    {
        PresetBank bank;
        for (int slot = 0; slot < PresetBank::kSlots; ++slot) {
            const auto& known = m_records[static_cast<std::size_t>(slot)];
            if (!known)
                return std::nullopt;
            bank.store(slot, *known);
        }
        return bank;
    }

private:
    std::array<std::optional<Preset>, PresetBank::kSlots> m_records{};
    std::optional<int> m_selected;
};

// "3, 7, 12": slots for the user, counted from 0 as everywhere else.
inline std::string slotList(const std::vector<int>& slots)
{
    std::string text;
    for (int slot : slots)
        text += (text.empty() ? "" : ", ") + std::to_string(slot);
    return text;
}

} // namespace vela
