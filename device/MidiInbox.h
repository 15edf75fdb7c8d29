#pragma once

#include "device/IncomingQueue.h"

#include <functional>
#include <vector>

namespace vela {

// The MIDI thread's side of the hand-over. The input callback keeps complete
// System Exclusive messages only, queues a copy and, when the queue was
// empty, wakes the GUI thread. `wake` must be safe to call from any thread.
class MidiInbox {
public:
    explicit MidiInbox(std::function<void()> wake) : m_wake(std::move(wake)) {}

    void receive(const std::vector<unsigned char>& message)
    {
        if (!isCompleteSysEx(message.data(), message.size()))
            return;
        if (m_queue.push(SysExMessage(message.begin(), message.end())))
            wake();
    }

    void wake() { m_wake(); }

    IncomingQueue& queue() { return m_queue; }

private:
    std::function<void()> m_wake;
    IncomingQueue m_queue;
};

} // namespace vela
