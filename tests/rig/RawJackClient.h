#pragma once

// A JACK client of the test's own that writes MIDI exactly as given: each
// event becomes one JACK MIDI event, as a real interface or a merger can
// deliver bytes, so tests reach the editor through RtMidi's real input.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace rig {

class RawJackClient {
public:
    // Registers "<name>:out" (what it writes) and "<name>:in" (where the
    // editor's output can go); nothing read there is kept.
    explicit RawJackClient(const std::string& name)
    {
        m_client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
        if (!m_client)
            throw std::runtime_error("no JACK server for the raw client");
        m_out = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        m_in = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(m_client, &RawJackClient::process, this);
        jack_activate(m_client);
        m_name = jack_get_client_name(m_client);
    }
    ~RawJackClient()
    {
        jack_deactivate(m_client);
        jack_client_close(m_client);
    }
    RawJackClient(const RawJackClient&) = delete;
    RawJackClient& operator=(const RawJackClient&) = delete;

    const std::string& name() const { return m_name; }

    // Queues events for the next period, each one JACK event, in order.
    void Send(const std::vector<std::vector<std::uint8_t>>& events)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.insert(m_pending.end(), events.begin(), events.end());
    }

    bool idle()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pending.empty();
    }

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto* client = static_cast<RawJackClient*>(self);
        void* buffer = jack_port_get_buffer(client->m_out, frames);
        jack_midi_clear_buffer(buffer);
        std::unique_lock<std::mutex> lock(client->m_mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return 0;
        jack_nframes_t frame = 0;
        while (!client->m_pending.empty() && frame < frames) {
            const std::vector<std::uint8_t>& event = client->m_pending.front();
            if (jack_midi_event_write(buffer, frame++, event.data(), event.size()) != 0)
                break; // no room left this period; the rest goes in the next
            client->m_pending.pop_front();
        }
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_out = nullptr;
    jack_port_t* m_in = nullptr;
    std::string m_name;
    std::mutex m_mutex;
    std::deque<std::vector<std::uint8_t>> m_pending;
};

} // namespace rig
