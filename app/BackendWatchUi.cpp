#include "app/BackendWatchUi.h"

#include <atomic>
#include <thread>

#ifdef VELA_HAVE_JACK
#include <jack/jack.h>
#endif

namespace vela {

#ifdef VELA_HAVE_JACK

namespace {
const char* const kWatchClientName = "VELA Editor";
}

struct BackendWatch::Impl {
    jack_client_t* client = nullptr; // set by the opening thread, read after it ended
    std::atomic<bool> shutDown{false};
    std::thread opening;

    static void onShutdown(void* impl) { static_cast<Impl*>(impl)->shutDown = true; }
    void open()
    {
        client = jack_client_open(kWatchClientName, JackNoStartServer, nullptr);
        if (client)
            jack_on_shutdown(client, &Impl::onShutdown, this);
        else
            shutDown = true;
    }
};

BackendWatch::BackendWatch(RtMidi::Api api) : m_impl(std::make_unique<Impl>())
{
    if (api != RtMidi::UNIX_JACK)
        return;
    // Opening a client mostly waits for the server (about 20 ms at start-up):
    // it happens beside the window coming up. Until it is open the watch has
    // seen no shutdown, as the MIDI objects just made have not either.
    m_impl->opening = std::thread([impl = m_impl.get()] { impl->open(); });
}

BackendWatch::~BackendWatch()
{
    if (m_impl->opening.joinable())
        m_impl->opening.join();
    if (m_impl->client)
        jack_client_close(m_impl->client);
}

bool BackendWatch::gone() const
{
    return m_impl->shutDown;
}

#else

struct BackendWatch::Impl {};
BackendWatch::BackendWatch(RtMidi::Api) : m_impl(std::make_unique<Impl>()) {}
BackendWatch::~BackendWatch() = default;
bool BackendWatch::gone() const
{
    return false;
}

#endif

} // namespace vela
