#pragma once

#include <RtMidi.h>

#include <mutex>
#include <optional>
#include <string>

namespace vela {

// Collects what RtMidi reports through its error callback. Once a callback is
// installed RtMidi no longer throws, so every open and send checks here.
class MidiErrorSink {
public:
    static void callback(RtMidiError::Type, const std::string& text, void* sink)
    {
        static_cast<MidiErrorSink*>(sink)->report(text);
    }

    void report(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_text)
            m_text = text;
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
    std::optional<std::string> m_text;
};

} // namespace vela
