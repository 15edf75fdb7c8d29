#pragma once

#include "device/Messages.h"

#include <deque>
#include <mutex>
#include <optional>

namespace vela {

// Hands complete messages from the MIDI thread to the GUI thread in arrival
// order. The MIDI side only pushes; the GUI side pops one message at a time.
class IncomingQueue {
public:
    // Returns true when the queue was empty, i.e. the GUI side needs waking.
    bool push(SysExMessage message)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool wasEmpty = m_messages.empty();
        m_messages.push_back(std::move(message));
        return wasEmpty;
    }

    std::optional<SysExMessage> pop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_messages.empty())
            return std::nullopt;
        SysExMessage message = std::move(m_messages.front());
        m_messages.pop_front();
        return message;
    }

    bool empty() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages.empty();
    }

    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages.size();
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::deque<SysExMessage> m_messages;
};

// The input callback's filter: only a complete System Exclusive message (one
// that ends in F7) is kept. This drops channel messages, clock and active
// sensing, and the leading pieces of a message split in transit.
inline bool isCompleteSysEx(const std::uint8_t* bytes, std::size_t length)
{
    return length > 0 && bytes[length - 1] == sysex::kEnd;
}

} // namespace vela
