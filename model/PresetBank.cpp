/*
 * Keeps count equal to the filled slots: clear zeroes every slot, store replaces below count or
 * appends at count.
 */
#include "model/PresetBank.h"

namespace vela {

void PresetBank::clear()
{
    m_records.fill(Preset{});
    m_count = 0;
}

std::optional<PresetBank::StoreResult> PresetBank::store(int number, const Preset& record)
{
    if (number >= 0 && number < m_count) {
        m_records[static_cast<std::size_t>(number)] = record;
        return StoreResult{number, false};
    }
    if (full())
        return std::nullopt;
    // Example: number 40 with 3 stored lands in slot 3.
    const int slot = m_count++;
    m_records[static_cast<std::size_t>(slot)] = record;
    return StoreResult{slot, true};
}

} // namespace vela
