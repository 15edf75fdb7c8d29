#include "device/IncomingSplitter.h"

#include <algorithm>

namespace vela {
namespace {

// MIDI lets real-time bytes (clock, active sensing, start, stop, reset) fall
// between any two bytes of another message; they belong to none.
constexpr std::uint8_t kFirstRealTime = 0xF8;
// Bytes from here up are status bytes; below it, data bytes.
constexpr std::uint8_t kFirstStatus = 0x80;

bool isRealTime(std::uint8_t byte)
{
    return byte >= kFirstRealTime;
}

} // namespace

std::size_t pieceEnd(const std::uint8_t* bytes, std::size_t length, std::size_t from)
{
    const std::uint8_t* next = std::find(bytes + std::min(from + 1, length), bytes + length, sysex::kStart);
    return static_cast<std::size_t>(next - bytes);
}

SysExMessage messageFromPiece(const std::uint8_t* bytes, std::size_t length)
{
    // The last byte that is not real-time must be the end byte.
    std::size_t last = length;
    while (last > 0 && isRealTime(bytes[last - 1]))
        --last;
    if (last == 0 || bytes[last - 1] != sysex::kEnd)
        return {};
    --last;

    std::size_t kept = 1; // the end byte
    for (std::size_t i = 0; i < last; ++i) {
        const std::uint8_t byte = bytes[i];
        if (isRealTime(byte))
            continue;
        if (byte >= kFirstStatus && !(i == 0 && byte == sysex::kStart))
            return {sysex::kEnd};
        ++kept;
    }
    if (kept > kMaxMessageLength)
        return {sysex::kEnd};

    SysExMessage message;
    message.reserve(kept);
    for (std::size_t i = 0; i <= last; ++i)
        if (!isRealTime(bytes[i]))
            message.push_back(bytes[i]);
    return message;
}

std::vector<SysExMessage> splitIncoming(const std::uint8_t* bytes, std::size_t length)
{
    std::vector<SysExMessage> messages;
    splitIncoming(bytes, length, [&](SysExMessage&& message) { messages.push_back(std::move(message)); });
    return messages;
}

} // namespace vela
