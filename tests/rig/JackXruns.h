#pragma once

// Counts the JACK server's xruns: cycles that some client did not finish in
// time. JACK drops what a client wrote in such a cycle, so a MIDI message
// lost during one is the transport's loss (a busy or virtual machine), not
// the sender's. For a failure's message it also tells what a port is
// connected to.
#include <jack/jack.h>

#include <atomic>
#include <string>

namespace rig {

class JackXruns {
public:
    JackXruns()
    {
        m_client = jack_client_open("xrun-watch", JackNoStartServer, nullptr);
        if (!m_client)
            return;
        jack_set_xrun_callback(m_client, &OnXrun, this);
        jack_activate(m_client);
    }
    ~JackXruns()
    {
        if (m_client)
            jack_client_close(m_client);
    }
    JackXruns(const JackXruns&) = delete;
    JackXruns& operator=(const JackXruns&) = delete;

    bool watching() const { return m_client != nullptr; }
    int count() const { return m_count.load(); }

    // The ports a port is connected to, as the server has them now, or
    // "(no such port)".
    std::string connections(const std::string& portName) const
    {
        jack_port_t* port = m_client ? jack_port_by_name(m_client, portName.c_str()) : nullptr;
        if (!port)
            return "(no such port)";
        std::string list;
        if (const char** names = jack_port_get_all_connections(m_client, port)) {
            for (const char** name = names; *name; ++name)
                list += (list.empty() ? "" : ", ") + std::string(*name);
            jack_free(names);
        }
        return list.empty() ? "(none)" : list;
    }

private:
    static int OnXrun(void* self)
    {
        ++static_cast<JackXruns*>(self)->m_count;
        return 0;
    }

    jack_client_t* m_client = nullptr;
    std::atomic<int> m_count{0};
};

} // namespace rig
