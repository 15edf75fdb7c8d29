#include "app/BackendWatchUi.h"

#include <atomic>
#include <chrono>
#include <cstring>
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

void BackendWatch::WaitUntilConnected(const std::string& target, const std::string& ourPort, int limitMs) const
{
    if (!m_impl->client || m_impl->shutDown)
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    const std::string suffix = ":" + ourPort;
    const auto connected = [&] {
        jack_port_t* port = jack_port_by_name(m_impl->client, target.c_str());
        if (!port)
            return false;
        const char** names = jack_port_get_all_connections(m_impl->client, port);
        bool found = false;
        for (const char** name = names; name && *name; ++name) {
            const std::size_t length = std::strlen(*name);
            found |= length >= suffix.size() && suffix.compare(0, suffix.size(), *name + length - suffix.size()) == 0;
        }
        jack_free(names);
        return found;
    };
    while (!connected() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

#else

struct BackendWatch::Impl {};
BackendWatch::BackendWatch(RtMidi::Api) : m_impl(std::make_unique<Impl>()) {}
BackendWatch::~BackendWatch() = default;
bool BackendWatch::gone() const
{
    return false;
}
void BackendWatch::WaitUntilConnected(const std::string&, const std::string&, int) const {}

#endif

} // namespace vela
