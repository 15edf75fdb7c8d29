// MainWindow's MIDI port discovery, run once at the end of construction.
#include "app/BackendChoice.h"
#include "app/ConfigFile.h"
#include "device/MidiErrorsUi.h"
#include "device/MidiInbox.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <RtMidi.h>

#include <wx/menu.h>

#ifdef VELA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace {

const char* const kOutputClientName = "RtMidi Output Client";
const char* const kInputClientName = "RtMidi Input Client";
constexpr unsigned int kInputQueueLimit = 100;

struct MidiObjects {
    std::unique_ptr<RtMidiOut> out;
    std::unique_ptr<RtMidiIn> in;
};

#ifdef VELA_HAVE_ALSA
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// A machine without the ALSA sequencer is normal (JACK only, a container),
// yet ALSA's library prints "cannot open /dev/snd/seq" on every probe. Its
// messages are dropped while the back end starts, and ALSA's own printer is
// back afterwards.
class QuietAlsa {
public:
    explicit QuietAlsa(RtMidi::Api api) : m_active(api == RtMidi::LINUX_ALSA)
    {
        if (m_active)
            snd_lib_error_set_handler(&ignoreAlsaMessage);
    }
    ~QuietAlsa()
    {
        if (m_active)
            snd_lib_error_set_handler(nullptr);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    bool m_active;
};
#else
struct QuietAlsa {
    explicit QuietAlsa(RtMidi::Api) {}
};
#endif

// Creating the objects throws where a back end cannot start (no ALSA
// sequencer, no JACK server). The error callback goes on at once, so that
// nothing RtMidi says later ends up on the console or thrown.
MidiObjects startBackend(RtMidi::Api api, vela::MidiErrorSink& errors)
{
    const QuietAlsa quiet(api);
    MidiObjects objects;
    try {
        objects.out = std::make_unique<RtMidiOut>(api, kOutputClientName);
        objects.out->setErrorCallback(&vela::MidiErrorSink::callback, &errors);
        objects.in = std::make_unique<RtMidiIn>(api, kInputClientName, kInputQueueLimit);
        objects.in->setErrorCallback(&vela::MidiErrorSink::callback, &errors);
    } catch (const RtMidiError&) {
        return {};
    }
    return objects;
}

} // namespace

void MainWindow::DiscoverPorts()
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);

    // Try each compiled back end in turn; keep the first with ports on both
    // sides, else the first that starts at all.
    std::vector<MidiObjects> started;
    std::vector<vela::BackendProbe> probes;
    for (RtMidi::Api api : apis) {
        MidiObjects objects = startBackend(api, *m_midiErrors);
        vela::BackendProbe probe;
        probe.starts = objects.out && objects.in;
        probe.hasPorts = probe.starts && objects.out->getPortCount() > 0 && objects.in->getPortCount() > 0;
        started.push_back(std::move(objects));
        probes.push_back(probe);
        if (probe.hasPorts)
            break;
    }
    if (const auto chosen = vela::chooseBackend(probes)) {
        m_midiOut = std::move(started[*chosen].out);
        m_midiIn = std::move(started[*chosen].in);
    }
    started.clear();
    m_midiErrors->clear();

    m_outputPortCount = m_midiOut ? static_cast<int>(m_midiOut->getPortCount()) : 0;
    m_inputPortCount = m_midiIn ? static_cast<int>(m_midiIn->getPortCount()) : 0;
    m_outputPortCount = std::min(m_outputPortCount, kMaxPortItems);
    m_inputPortCount = std::min(m_inputPortCount, kMaxPortItems);

    for (int i = 0; i < m_outputPortCount; ++i) {
        const std::string name = m_midiOut->getPortName(static_cast<unsigned int>(i));
        m_outputPortNames.push_back(name);
        m_outputPortMenu->AppendRadioItem(ID_OUTPUT_PORT_BASE + i,
                                          wxString::Format("%d) %s", i + 1, wxString::FromUTF8(name)));
    }
    for (int i = 0; i < m_inputPortCount; ++i) {
        const std::string name = vela::cutInputPortSuffix(m_midiIn->getPortName(static_cast<unsigned int>(i)), i);
        m_inputPortNames.push_back(name);
        m_inputPortMenu->AppendRadioItem(ID_INPUT_PORT_BASE + i,
                                         wxString::Format("%d) %s", i + 1, wxString::FromUTF8(name)));
    }
    m_midiErrors->clear();
}
