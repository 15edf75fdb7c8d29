#pragma once

#include "device/Messages.h"

#include <cstddef>
#include <cstdint>

namespace vela {

// What RtMidi hands the input callback is not always one clean message. Its
// JACK back end joins every event after an F0 without F7 into one delivery
// until an event ends in F7, so clock bytes, notes and the start of another
// message can sit inside a dump; its Windows back end delivers a long message
// in pieces. The callback cuts each delivery into the messages the GUI thread
// may see:
//  - real-time bytes (F8..FF) are dropped wherever they are;
//  - every F0 starts a message; a message that does not end in F7 was cut
//    short and is dropped;
//  - a message holding any other status byte has foreign bytes mixed in and
//    is handed over as a lone F7, which the window reports as invalid data
//    without any of its bytes reaching a preset;
//  - bytes before the first F0 that end in F7 are the closing piece of a
//    message split in transit and are handed over as they are;
//  - a message longer than kMaxMessageLength is handed over as a lone F7
//    too, before anything of it is copied;
//  - anything else (notes, clock, active sensing) gives nothing.

// The family's longest message is a 70-byte dump, so a message this long is
// foreign whatever it holds; it is reported without copying it on the MIDI
// thread, and 4096 waiting messages stay within 16 MiB.
constexpr std::size_t kMaxMessageLength = 4096;

// The message one piece of a delivery becomes, empty when it is dropped. A
// piece runs from an F0 to the next F0 or the end; the first may start with
// any byte.
SysExMessage messageFromPiece(const std::uint8_t* bytes, std::size_t length);

// Where the piece starting at `from` ends: the next F0 after it, or `length`.
std::size_t pieceEnd(const std::uint8_t* bytes, std::size_t length, std::size_t from);

// Calls `handOver(SysExMessage&&)` for each message of one delivery, in order.
// It allocates nothing but the messages handed over, so it suits the MIDI
// thread.
template <typename HandOver> void splitIncoming(const std::uint8_t* bytes, std::size_t length, HandOver&& handOver)
{
    for (std::size_t begin = 0; begin < length;) {
        const std::size_t end = pieceEnd(bytes, length, begin);
        SysExMessage message = messageFromPiece(bytes + begin, end - begin);
        if (!message.empty())
            handOver(std::move(message));
        begin = end;
    }
}

// The same as a list, for callers off the MIDI thread and for tests.
std::vector<SysExMessage> splitIncoming(const std::uint8_t* bytes, std::size_t length);

} // namespace vela
