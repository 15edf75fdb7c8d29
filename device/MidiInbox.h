#pragma once

#include "device/IncomingQueue.h"

#include <RtMidi.h>

#include <wx/event.h>

#include <mutex>
#include <optional>
#include <string>

namespace vela {

// The MIDI thread's side of the hand-over. The input callback keeps complete
// System Exclusive messages only, queues a copy and, when the queue was
// empty, wakes the GUI thread with a thread event. Thread events are not let
// through by the paint-only yield of an upload, so nothing is applied there.
class MidiInbox {
  public:
    static constexpr int kWakeId = 1; // identifier of the wake-up thread event

    explicit MidiInbox(wxEvtHandler* gui) : m_gui(gui) {}

    void receive(const std::vector<unsigned char>& message)
    {
        if (!isCompleteSysEx(message.data(), message.size()))
            return;
        if (m_queue.push(SysExMessage(message.begin(), message.end())))
            wake();
    }

    void wake() { wxQueueEvent(m_gui, new wxThreadEvent(wxEVT_THREAD, kWakeId)); }

    IncomingQueue& queue() { return m_queue; }

  private:
    wxEvtHandler* m_gui;
    IncomingQueue m_queue;
};

// Collects what RtMidi reports through its error callback. Once a callback is
// installed RtMidi no longer throws, so every open and send checks here.
class MidiErrorSink {
  public:
    static void callback(RtMidiError::Type type, const std::string& text, void* sink)
    {
        static_cast<MidiErrorSink*>(sink)->report(type, text);
    }

    void report(RtMidiError::Type type, const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_text) {
            m_type = type;
            m_text = text;
        }
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text.reset();
    }

    // The first error since clear(), if any.
    std::optional<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto text = std::move(m_text);
        m_text.reset();
        return text;
    }

  private:
    std::mutex m_mutex;
    RtMidiError::Type m_type = RtMidiError::UNSPECIFIED;
    std::optional<std::string> m_text;
};

} // namespace vela
