// Any byte stream from the MIDI input: cut into deliveries the way RtMidi's
// JACK input joins them (up to each F7), split by the input callback's rule,
// and each message applied by the editor's own link rules to a bank, starting
// from a link being connected. Nothing may be read past a message, no status
// byte may reach the recogniser inside a message, and the bank's and the
// link's rules must hold whatever arrives.
#include "device/IncomingQueue.h"
#include "device/IncomingSplitter.h"
#include "device/LinkRules.h"
#include "device/Messages.h"
#include "model/PresetBank.h"

#include "FuzzTargets.h"

#include <cstdlib>
#include <vector>

namespace vela::fuzz {

int FuzzMessages(const std::uint8_t* data, std::size_t size)
{
    vela::PresetBank bank;
    vela::LinkState state = vela::LinkState::Connecting;
    bool portsOpen = true;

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
        const vela::LinkReaction reaction = vela::reactTo(incoming.kind, state, portsOpen);
        using Step = vela::LinkReaction::Step;
        switch (reaction.step) {
        case Step::CloseWithGoodbye:
            if (state != vela::LinkState::Connected)
                std::abort(); // a goodbye only ends an established link
            [[fallthrough]];
        case Step::CloseWithoutGoodbye:
            if (!reaction.text)
                std::abort(); // the user is always told why the link ended
            state = vela::LinkState::Disconnected;
            portsOpen = false;
            break;
        case Step::Establish:
            if (!portsOpen || state == vela::LinkState::Disconnected ||
                incoming.version.size() > vela::kVersionTextLength)
                std::abort();
            bank.clear();
            state = vela::LinkState::Connected;
            break;
        case Step::StoreDump: {
            const int before = bank.count();
            const auto stored = bank.store(incoming.slot, incoming.record);
            if (stored && (stored->slot < 0 || stored->slot >= vela::PresetBank::kSlots))
                std::abort();
            if (!stored && before != vela::PresetBank::kSlots)
                std::abort();
            if (stored && bank.record(stored->slot) != incoming.record)
                std::abort();
            break;
        }
        case Step::Ignore:
            break;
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
