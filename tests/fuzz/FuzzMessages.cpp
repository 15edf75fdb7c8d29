// Any byte stream from the MIDI input: cut into deliveries the way RtMidi's
// JACK input joins them (up to each F7), split by the input callback's rule,
// recognised and applied to a bank as the window applies them. Nothing may be
// read past a message, no status byte may reach the recogniser inside a
// message, and the bank's rules must hold whatever arrives.
#include "device/IncomingQueue.h"
#include "device/IncomingSplitter.h"
#include "device/Messages.h"
#include "model/PresetBank.h"

#include "FuzzTargets.h"

#include <cstdlib>
#include <vector>

namespace vela::fuzz {

int FuzzMessages(const std::uint8_t* data, std::size_t size)
{
    vela::PresetBank bank;
    auto apply = [&](const std::vector<std::uint8_t>& message) {
        if (!vela::isCompleteSysEx(message.data(), message.size()) || message.size() > vela::kMaxMessageLength)
            std::abort();
        // Only the start byte and the end byte may be status bytes.
        for (std::size_t i = message[0] == vela::sysex::kStart ? 1 : 0; i + 1 < message.size(); ++i)
            if (message[i] >= 0x80)
                std::abort();
        // An exact heap copy, so that AddressSanitizer sees a read past its end.
        const std::vector<std::uint8_t> exact(message.begin(), message.end());
        const vela::Incoming incoming = vela::recognise(exact.data(), exact.size());
        if (incoming.kind == vela::Incoming::Kind::LinkClosed || incoming.kind == vela::Incoming::Kind::Foreign)
            return;
        if (incoming.kind == vela::Incoming::Kind::VersionReply) {
            if (incoming.version.size() > vela::kVersionTextLength)
                std::abort();
            bank.clear();
        }
        if (incoming.kind == vela::Incoming::Kind::PresetDump) {
            const int before = bank.count();
            const auto stored = bank.store(incoming.slot, incoming.record);
            if (stored && (stored->slot < 0 || stored->slot >= vela::PresetBank::kSlots))
                std::abort();
            if (!stored && before != vela::PresetBank::kSlots)
                std::abort();
            if (stored && bank.record(stored->slot) != incoming.record)
                std::abort();
        }
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != vela::sysex::kEnd)
            continue;
        // An exact heap copy of the delivery, for the same reason.
        const std::vector<std::uint8_t> delivery(data + start, data + i + 1);
        start = i + 1;
        vela::splitIncoming(delivery.data(), delivery.size(), apply);
    }
    // Slots past count stay empty; count never passes 32.
    if (bank.count() > vela::PresetBank::kSlots)
        std::abort();
    for (int slot = bank.count(); slot < vela::PresetBank::kSlots; ++slot)
        if (bank.record(slot) != vela::Preset{})
            std::abort();
    return 0;
}

} // namespace vela::fuzz

#ifdef VELA_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return vela::fuzz::FuzzMessages(data, size);
}
#endif
