#include "app/BackendWatchUi.h"

#include <atomic>

#ifdef VELA_HAVE_JACK
#include <jack/jack.h>
#endif

namespace vela {

#ifdef VELA_HAVE_JACK

namespace {
const char* const kWatchClientName = "VELA Editor";
}

struct BackendWatch::Impl {
    jack_client_t* client = nullptr;
    std::atomic<bool> shutDown{false};

    static void onShutdown(void* impl) { static_cast<Impl*>(impl)->shutDown = true; }
};

BackendWatch::BackendWatch(RtMidi::Api api) : m_impl(std::make_unique<Impl>())
{
    if (api != RtMidi::UNIX_JACK)
        return;
    m_impl->client = jack_client_open(kWatchClientName, JackNoStartServer, nullptr);
    if (m_impl->client)
        jack_on_shutdown(m_impl->client, &Impl::onShutdown, m_impl.get());
    else
        m_impl->shutDown = true;
}

BackendWatch::~BackendWatch()
{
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
