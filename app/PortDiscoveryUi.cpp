// MainWindow's MIDI back end and port lists: found at the end of
// construction, read again when the MIDI menu opens and before CONNECT.
#include "app/BackendChoice.h"
#include "app/BackendWatchUi.h"
#include "app/ConfigFile.h"
#include "device/MidiErrorsUi.h"
#include "device/MidiInbox.h"
#include "device/PortList.h"
#include "device/PortNamesUi.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <RtMidi.h>

#include <wx/menu.h>

#include <iostream>
#include <streambuf>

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
#endif

// A back end that cannot start is normal (no ALSA sequencer on a JACK-only
// machine or in a container, no JACK server), and the start-up message says
// what the user must know. Yet ALSA's library prints "cannot open
// /dev/snd/seq" on every probe, and RtMidi prints its error before it throws
// from a constructor, where no error callback can be set yet. Both are kept
// off the console while a back end starts.
class QuietProbe {
public:
    explicit QuietProbe(RtMidi::Api api) : m_alsa(api == RtMidi::LINUX_ALSA)
    {
#ifdef VELA_HAVE_ALSA
        if (m_alsa)
            snd_lib_error_set_handler(&ignoreAlsaMessage);
#endif
    }
    ~QuietProbe()
    {
        std::cerr.rdbuf(m_console);
#ifdef VELA_HAVE_ALSA
        if (m_alsa)
            snd_lib_error_set_handler(nullptr);
#endif
    }
    QuietProbe(const QuietProbe&) = delete;
    QuietProbe& operator=(const QuietProbe&) = delete;

private:
    // A stream buffer that drops what it is given.
    struct Discard : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
    };

    bool m_alsa;
    Discard m_discard;
    std::streambuf* m_console = std::cerr.rdbuf(&m_discard);
};

// Creating the objects throws where a back end cannot start (no ALSA
// sequencer, no JACK server). The error callback goes on at once, so that
// nothing RtMidi says later ends up on the console or thrown.
MidiObjects startBackend(RtMidi::Api api, vela::MidiErrorSink& errors)
{
    const QuietProbe quiet(api);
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

void MainWindow::StartMidiBackend()
{
    // The input object goes before the callback it was given is set again.
    // And all of them go before any new one is made: after a JACK server was
    // restarted, JACK's library crashes closing a client of the stopped
    // server once the process has opened one of the new server.
    m_midiOut.reset();
    m_midiIn.reset();
    m_callbackSet = false;
    m_backendWatch.reset();

    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);

    // Try each compiled back end in turn; keep the first with ports on both
    // sides, else the first that starts at all.
    std::vector<MidiObjects> started;
    std::vector<vela::BackendProbe> probes;
    std::vector<RtMidi::Api> tried;
    for (RtMidi::Api api : apis) {
        MidiObjects objects = startBackend(api, *m_midiErrors);
        vela::BackendProbe probe;
        probe.starts = objects.out && objects.in;
        probe.hasPorts = probe.starts && objects.out->getPortCount() > 0 && objects.in->getPortCount() > 0;
        started.push_back(std::move(objects));
        probes.push_back(probe);
        tried.push_back(api);
        if (probe.hasPorts)
            break;
    }
    if (const auto chosen = vela::chooseBackend(probes)) {
        m_midiOut = std::move(started[*chosen].out);
        m_midiIn = std::move(started[*chosen].in);
        m_backendWatch = std::make_unique<vela::BackendWatch>(tried[*chosen]);
    }
    started.clear();
    m_midiErrors->clear();
}

void MainWindow::DiscoverPorts()
{
    StartMidiBackend();
    FollowSystemPorts();
}

namespace {

// The position of the checked radio item of a port submenu, or -1.
int CheckedItem(const wxMenu* menu, int baseId)
{
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i)
        if (menu->IsChecked(baseId + static_cast<int>(i)))
            return static_cast<int>(i);
    return -1;
}

// Puts the new list into a port submenu, item i as baseId + i, when it
// differs; checks the followed port either way.
void ShowPortList(wxMenu* menu, int baseId, const vela::PortListUpdate& update)
{
    if (update.changed) {
        while (menu->GetMenuItemCount() > 0)
            menu->Destroy(menu->FindItemByPosition(0));
        for (std::size_t i = 0; i < update.names.size(); ++i)
            menu->AppendRadioItem(baseId + static_cast<int>(i), wxString::Format("%d) %s", static_cast<int>(i) + 1,
                                                                                 wxString::FromUTF8(update.names[i])));
    }
    if (update.checked >= 0)
        menu->Check(baseId + update.checked, true);
}

} // namespace

MainWindow::PortsGone MainWindow::FollowSystemPorts()
{
    // MIDI objects made on a JACK server that has stopped never see another
    // port: make them again, on whichever back end runs now. Never under an
    // open link, whose ports they hold.
    if (m_linkState == vela::LinkState::Disconnected && (!m_backendWatch || m_backendWatch->gone()))
        StartMidiBackend();

    std::vector<std::string> outputs;
    std::vector<std::string> inputs;
    if (m_midiOut)
        outputs = vela::portNamesNow(*m_midiOut, false);
    if (m_midiIn)
        inputs = vela::portNamesNow(*m_midiIn, true);
    m_midiErrors->clear();

    const int outputChecked = CheckedItem(m_outputPortMenu, ID_OUTPUT_PORT_BASE);
    const int inputChecked = CheckedItem(m_inputPortMenu, ID_INPUT_PORT_BASE);
    const vela::PortListUpdate output =
        vela::followPorts(m_outputPortNames, outputChecked, std::move(outputs), kMaxPortItems);
    const vela::PortListUpdate input =
        vela::followPorts(m_inputPortNames, inputChecked, std::move(inputs), kMaxPortItems);

    PortsGone gone;
    if (output.checkedGone)
        gone.output = m_outputPortNames.at(static_cast<std::size_t>(outputChecked));
    if (input.checkedGone)
        gone.input = m_inputPortNames.at(static_cast<std::size_t>(inputChecked));

    ShowPortList(m_outputPortMenu, ID_OUTPUT_PORT_BASE, output);
    ShowPortList(m_inputPortMenu, ID_INPUT_PORT_BASE, input);
    m_outputPortNames = output.names;
    m_inputPortNames = input.names;
    m_outputPortCount = static_cast<int>(m_outputPortNames.size());
    m_inputPortCount = static_cast<int>(m_inputPortNames.size());
    // The remembered choices follow their ports too.
    if (m_outputPort >= 0)
        m_outputPort = output.checked;
    if (m_inputPort >= 0)
        m_inputPort = input.checked;
    return gone;
}

void MainWindow::OnMenuOpen(wxMenuEvent& event)
{
    event.Skip();
    if (event.GetMenu() == m_midiMenu)
        FollowSystemPorts();
}
