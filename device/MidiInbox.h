#pragma once

#include "device/IncomingQueue.h"
#include "device/IncomingSplitter.h"

#include <functional>
#include <vector>

namespace vela {

// The MIDI thread's side of the hand-over. The input callback cuts what
// RtMidi delivered into the messages the GUI thread may see
// (splitIncoming), queues a copy of each and, when the queue was empty,
// wakes the GUI thread. `wake` must be safe to call from any thread.
class MidiInbox {
public:
    explicit MidiInbox(std::function<void()> wake) : m_wake(std::move(wake)) {}

    void receive(const std::vector<unsigned char>& delivery)
    {
        bool wakeNeeded = false;
        splitIncoming(delivery.data(), delivery.size(),
                      [&](SysExMessage&& message) { wakeNeeded = m_queue.push(std::move(message)) || wakeNeeded; });
        if (wakeNeeded)
            wake();
    }

    void wake() { m_wake(); }

    IncomingQueue& queue() { return m_queue; }

private:
    std::function<void()> m_wake;
    IncomingQueue m_queue;
};

} // namespace vela
