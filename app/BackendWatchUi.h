#pragma once

#include <RtMidi.h>

#include <memory>
#include <string>

namespace vela {

// Tells whether the MIDI back end the MIDI objects were made on is still the
// one running. RtMidi cannot say: its JACK clients outlive a JACK server
// that stopped, and once a server of the same name is back they list the
// old ports, fail every open and flood the console. On JACK a client of our
// own with no ports is told when its server shuts down; on other back ends
// nothing needs watching.
class BackendWatch {
public:
    explicit BackendWatch(RtMidi::Api api);
    ~BackendWatch();
    BackendWatch(const BackendWatch&) = delete;
    BackendWatch& operator=(const BackendWatch&) = delete;

    // The MIDI objects need making again: their JACK server shut down, or
    // none was running when they were made. A flag, cheap to ask; while the
    // watch is still opening it has seen no shutdown.
    bool gone() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace vela
