#pragma once

#include "device/Messages.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vela {

// True for a message that carries the unit's header (F0 08 45).
inline bool isOfTheUnitsFamily(const SysExMessage& message)
{
    return message.size() > sysex::kDeviceOffset && message[sysex::kManufacturerOffset] == sysex::kManufacturer &&
           message[sysex::kDeviceOffset] == sysex::kDevice;
}

// Hands complete messages from the MIDI thread to the GUI thread in arrival
// order. The MIDI side only pushes; the GUI side pops.
class IncomingQueue {
public:
    // A bank is 32 dumps; this many waiting means a flood or a GUI thread that
    // has stopped draining, and memory must not grow with it.
    static constexpr std::size_t kMaxWaiting = 4096;

    // Returns true when the queue was empty, i.e. the GUI side needs waking.
    // A full queue makes room by dropping the oldest waiting message of the
    // unit's family (a dump lost is fetched again; a foreign message kept is
    // what tells the user), or else the oldest of any kind, and records the
    // overflow.
    bool push(SysExMessage message)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool wasEmpty = m_messages.empty();
        if (m_messages.size() >= kMaxWaiting) {
            const auto oldestOfFamily = std::find_if(m_messages.begin(), m_messages.end(), isOfTheUnitsFamily);
            m_messages.erase(oldestOfFamily != m_messages.end() ? oldestOfFamily : m_messages.begin());
            m_overflowed = true;
        }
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

    // Up to `count` of the oldest messages, for a GUI side that applies a
    // bounded slice per turn of its event loop.
    std::vector<SysExMessage> popUpTo(std::size_t count)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::size_t taken = std::min(count, m_messages.size());
        std::vector<SysExMessage> messages;
        messages.reserve(taken);
        for (std::size_t i = 0; i < taken; ++i) {
            messages.push_back(std::move(m_messages.front()));
            m_messages.pop_front();
        }
        return messages;
    }

    // True once after one or more overflows, so the user is told once.
    bool takeOverflow()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_overflowed, false);
    }

    // Whether any waiting message is such, without taking it.
    template <typename Predicate> bool any(Predicate predicate) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::any_of(m_messages.begin(), m_messages.end(), predicate);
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

    // Drops the waiting messages; an overflow not yet taken stays recorded.
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::deque<SysExMessage> m_messages;
    bool m_overflowed = false;
};

// True when a message ends in F7, as every message the input callback hands
// over does.
inline bool isCompleteSysEx(const std::uint8_t* bytes, std::size_t length)
{
    return length > 0 && bytes[length - 1] == sysex::kEnd;
}

} // namespace vela
