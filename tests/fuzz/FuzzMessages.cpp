// Any byte stream from the MIDI input: cut into messages at each F7, each
// applied by the editor's own link rules to a bank, starting from a link
// being connected. Nothing may be read past a message, and the bank's and
// the link's rules must hold whatever arrives.
#include "device/IncomingQueue.h"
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
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != vela::sysex::kEnd)
            continue;
        // An exact heap copy, so that AddressSanitizer sees a read past its end.
        std::vector<std::uint8_t> message(data + start, data + i + 1);
        start = i + 1;
        if (!vela::isCompleteSysEx(message.data(), message.size()))
            std::abort();
        const vela::Incoming incoming = vela::recognise(message.data(), message.size());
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
