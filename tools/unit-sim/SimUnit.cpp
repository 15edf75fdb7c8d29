/*
 * Simulates the unit's side of the SysEx protocol: receive() decodes one message into a Request,
 * updates the unit's state and returns the replies, each with the delay to wait before sending it.
 * The state is a bank of presets, a working copy of the selected preset (m_current, from slot
 * m_currentSlot), the link flag and a count of stored dumps. Effect, parameter and setting changes
 * edit only the working copy, never the bank. sendBank() builds the reply to a bank request and
 * can drop, reorder or interrupt dumps as the Options ask. factoryBank() and bankFromFile() build
 * the starting bank.
 */
#include "SimUnit.h"

#include "files/SyxFormat.h"
#include "model/Catalogue.h"

#include <algorithm>
#include <cstring>

namespace vela::sim {

// The working copy starts as slot 0's record, which matches m_currentSlot's default of 0.
SimUnit::SimUnit(Options options, PresetBank bank) : m_options(std::move(options)), m_bank(std::move(bank))
{
    m_current = m_bank.record(0);
}

// The message is decoded once and each kind is handled in one case. Replies do not depend on
// m_linked: a request is answered whether or not the link is open.
std::vector<Outgoing> SimUnit::receive(const SysExMessage& message)
{
    const Request request = readRequest(message);
    using Kind = Request::Kind;
    // Slot numbers outside 0..kSlots-1, such as -1 or kSlots itself, make the requests that need a
    // slot do nothing.
    const bool inBank = request.number >= 0 && request.number < PresetBank::kSlots;

    switch (request.kind) {
    case Kind::LinkControl:
        // Any number other than kLinkOpen counts as closing the link. No reply is sent either way.
        m_linked = request.number == kLinkOpen;
        return {};
    case Kind::VersionRequest:
        if (m_options.silent)
            return {};
        return {{m_options.replyDelayMs, versionReply(m_options.version)}};
    case Kind::BankRequest:
        return m_options.silent ? std::vector<Outgoing>{} : sendBank();
    case Kind::PresetRequest:
        // A request for a slot outside the bank gets no answer at all, just as if the unit were
        // silent.
        if (m_options.silent || !inBank)
            return {};
        return {{0, presetDump(request.number, m_bank.record(request.number))}};
    case Kind::PresetDump:
        if (inBank) {
            m_bank.store(request.number, request.record);
            // When the selected slot is overwritten, the working copy is refreshed too, so
            // current() and bank() agree for that slot.
            if (request.number == m_currentSlot)
                m_current = request.record;
            // Only dumps that were stored are counted. The close goes out once, when the count
            // equals the option exactly. With the default of -1 it never matches, because the
            // count is at least 1 after the increment.
            if (++m_stored == m_options.closeAfterStored)
                return {{0, linkControl(kLinkClosed)}};
        }
        return {};
    case Kind::PresetSelect:
        if (inBank) {
            // Selecting a slot outside the bank keeps both the previous slot and the working copy.
            m_currentSlot = request.number;
            m_current = m_bank.record(request.number);
        }
        return {};
    case Kind::EffectSelect:
        // Only the working copy changes; the bank keeps the effect it had.
        m_current[Preset::kEffect] = static_cast<std::uint8_t>(request.number);
        return {};
    case Kind::ParameterChange:
        if (request.number < kParameterCount) {
            const auto parameter = static_cast<Parameter>(request.number);
            // The value is converted for the effect that the working copy holds now, so a
            // parameter change that follows an effect change is mapped for the new effect.
            m_current[recordOffsetOf(parameter)] =
                static_cast<std::uint8_t>(recordValueOf(parameter, request.value, m_current[Preset::kEffect]));
        }
        return {};
    case Kind::SettingChange:
        // Setting k lands at byte kSettings + k of the working copy.
        if (request.number < SettingCatalogue::kCount)
            m_current[Preset::kSettings + static_cast<std::size_t>(request.number)] =
                static_cast<std::uint8_t>(request.value);
        return {};
    case Kind::None:
        break;
    }
    return {};
}

// Worked example: with dumpCount 40, count is capped at kSlots. With closeAfter 5, the dumps for i
// = 0..4 go out, and then the close replaces the sixth dump and ends the list.
std::vector<Outgoing> SimUnit::sendBank() const
{
    std::vector<Outgoing> out;
    const int count = std::min(m_options.dumpCount, PresetBank::kSlots);
    for (int i = 0; i < count; ++i) {
        // The foreign message is checked before the close. If both options are N, the foreign
        // message goes out first and the close follows. Options of -1 never match because i starts
        // at 0.
        if (i == m_options.foreignAfter)
            out.push_back({m_options.dumpSpacingMs, foreignMessage()});
        if (i == m_options.closeAfter) {
            out.push_back({m_options.dumpSpacingMs, linkControl(kLinkClosed)});
            return out;
        }
        // When descending, i = 0 sends slot kSlots-1 (31 for 32 slots), and i = 1 sends slot 30.
        const int slot = m_options.descending ? PresetBank::kSlots - 1 - i : i;
        // The first dump goes out at once, and each later one waits dumpSpacingMs.
        out.push_back({i == 0 ? 0 : m_options.dumpSpacingMs, presetDump(slot, m_bank.record(slot))});
    }
    return out;
}

// Slice n goes to slot n. A slice that is not a preset dump stores an empty Preset, so the later
// slices keep their positions.
PresetBank bankFromFile(const std::vector<std::uint8_t>& bankFileBytes)
{
    PresetBank bank;
    int slot = 0;
    for (const SysExMessage& slice : bankSlices(bankFileBytes)) {
        const Incoming dump = recognise(slice);
        bank.store(slot++, dump.kind == Incoming::Kind::PresetDump ? dump.record : Preset{});
    }
    return bank;
}

SysExMessage foreignMessage()
{
    return {0xF0, 0x7D, 0x01, 0x02, 0xF7};
}

// kRows is indexed by slot. Each row gives a name, the effect and its controls, and fifteen
// setting bytes, copied into the record's fields one by one.
PresetBank factoryBank()
{
    struct Row {
        const char* name;
        std::uint8_t effect, overdrive, gain, level, p1, p2, p3, bypass;
        std::uint8_t settings[15];
    };
    // clang-format off
    static const Row kRows[PresetBank::kSlots] = {
        {"Rock Organ  ", 0, 1, 90, 100, 100, 24, 2, 0, {2,2,2,2,1,1,1,1,1,1,2,1,2,1,2}},
        {"Jazz Club   ", 1, 0, 40, 96, 90, 30, 0, 0, {1,1,1,1,0,0,0,0,1,1,1,0,1,0,2}},
        {"Gospel Swell", 2, 0, 64, 110, 70, 40, 2, 0, {2,3,2,3,2,2,2,2,2,1,2,2,3,1,2}},
        {"Close Mic   ", 3, 1, 80, 100, 60, 10, 1, 0, {2,2,2,2,1,1,1,1,1,1,3,3,0,2,1}},
        {"XY Wide     ", 4, 0, 55, 100, 64, 24, 0, 0, {3,2,3,2,1,2,1,2,1,1,2,1,1,1,2}},
        {"Rock One    ", 5, 1, 100, 95, 64, 20, 2, 0, {2,2,2,2,2,2,2,2,2,1,2,3,2,2,2}},
        {"Rock Two    ", 6, 1, 110, 90, 72, 18, 2, 0, {2,3,2,3,1,1,1,1,2,2,2,3,0,2,1}},
        {"Mono Drum   ", 7, 0, 50, 100, 64, 0, 0, 0, {1,1,1,1,1,1,1,1,0,1,0,0,0,1,0}},
        {"Split Bass  ", 8, 0, 60, 105, 40, 24, 0, 0, {2,2,1,1,1,1,0,0,1,0,2,1,2,1,2}},
        {"Model 16 Amp", 9, 1, 85, 100, 64, 24, 0, 0, {0,0,0,0,0,0,0,0,0,0,0,0,1,1,2}},
        {"RA-200 Crnch", 10, 1, 95, 90, 50, 24, 1, 0, {0,0,0,0,0,0,0,0,0,0,0,0,2,1,2}},
        {"Varispeed   ", 11, 0, 70, 100, 64, 24, 60, 0, {2,2,2,2,1,1,1,1,1,1,2,1,2,1,2}},
        {"Stack Lead  ", 12, 1, 120, 85, 80, 90, 30, 0, {2,2,2,2,1,1,1,1,1,1,2,1,3,2,3}},
        {"Combo Clean ", 13, 0, 30, 110, 50, 40, 20, 0, {2,2,2,2,1,1,1,1,1,1,2,1,0,1,1}},
        {"EP Pan Room ", 14, 0, 45, 100, 70, 30, 40, 0, {2,2,2,2,1,1,1,1,1,1,2,1,0,1,2}},
        {"EP Chorus   ", 15, 0, 50, 100, 80, 20, 60, 0, {2,2,2,2,1,1,1,1,1,1,2,1,1,2,2}},
        {"Tape Echo   ", 16, 0, 60, 100, 40, 64, 80, 0, {2,2,2,2,1,1,1,1,1,1,2,1,2,1,2}},
        {"Ping Pong   ", 17, 0, 60, 100, 80, 40, 64, 0, {2,2,2,2,1,1,1,1,1,1,2,1,2,1,2}},
        {"Slow Phase  ", 18, 0, 55, 100, 34, 24, 26, 0, {2,2,2,2,1,1,1,1,1,1,2,1,1,1,2}},
        {"Wide Chorus ", 19, 0, 55, 100, 64, 24, 30, 0, {2,2,2,2,1,1,1,1,1,1,2,1,1,1,2}},
        {"Auto Wah    ", 20, 1, 90, 95, 50, 24, 64, 0, {2,2,2,2,1,1,1,1,1,1,2,1,0,2,2}},
        {"Ring Bell   ", 21, 0, 64, 90, 127, 24, 58, 0, {2,2,2,2,1,1,1,1,1,1,2,1,2,2,1}},
        {"Step Filter ", 22, 0, 70, 100, 60, 40, 34, 0, {2,2,2,2,1,1,1,1,1,1,2,1,1,1,2}},
        {"Cathedral   ", 23, 0, 50, 100, 100, 90, 0, 0, {2,2,2,2,1,1,1,1,1,1,2,1,3,0,3}},
        {"Stereo Hall ", 24, 0, 50, 100, 110, 70, 0, 0, {2,2,2,2,1,1,1,1,1,1,2,1,2,1,2}},
        {"Dry Thru    ", 25, 0, 64, 100, 0, 0, 0, 0, {2,2,2,2,1,1,1,1,1,1,2,1,2,1,0}},
        {"Mute        ", 26, 0, 0, 0, 0, 0, 0, 1, {2,2,2,2,1,1,1,1,1,1,2,1,2,1,0}},
        {"Ballad Soft ", 1, 0, 35, 100, 80, 50, 0, 0, {1,2,1,2,0,0,0,0,0,1,1,0,2,0,2}},
        {"Fast Rotor  ", 0, 1, 95, 100, 110, 20, 2, 0, {2,3,2,3,2,2,2,2,2,1,3,2,1,1,2}},
        {"Brake Stop  ", 5, 0, 70, 100, 64, 24, 1, 0, {2,2,2,2,1,1,1,1,1,1,2,1,2,1,2}},
        {"Blues Growl ", 6, 1, 115, 88, 70, 30, 0, 0, {2,2,2,2,1,0,1,0,2,2,2,3,1,2,2}},
        {"Church Pipe ", 2, 0, 40, 105, 64, 60, 0, 0, {1,1,1,1,0,0,0,0,1,1,1,0,3,0,3}},
    };
    // clang-format on
    PresetBank bank;
    for (int slot = 0; slot < PresetBank::kSlots; ++slot) {
        const Row& row = kRows[slot];
        Preset p;
        // The name is copied as raw bytes from the row's literal, kNameLength of them, with no
        // terminator added.
        std::memcpy(p.bytes.data(), row.name, Preset::kNameLength);
        p[Preset::kEffect] = row.effect;
        p[Preset::kOverdrive] = row.overdrive;
        p[Preset::kGain] = row.gain;
        p[Preset::kLevel] = row.level;
        p[Preset::kParam1] = row.p1;
        p[Preset::kParam2] = row.p2;
        p[Preset::kParam3] = row.p3;
        p[Preset::kBypass] = row.bypass;
        for (int k = 0; k < 15; ++k)
            p[Preset::kSettings + static_cast<std::size_t>(k)] = row.settings[k];
        // The unit keeps its own bookkeeping in the reserved bytes.
        p[Preset::kReserved] = static_cast<std::uint8_t>(slot);
        // The last byte puts the low four bits of the slot under 0x40. Slot 17 gives 0x40 | 1 =
        // 0x41, the same as slot 1, so the value repeats every 16 slots.
        p[Preset::kLength - 1] = static_cast<std::uint8_t>(0x40 | (slot & 0x0F));
        bank.store(slot, p);
    }
    return bank;
}

} // namespace vela::sim
