// vela-unit-sim: a stand-in for the VELA unit on virtual MIDI ports, for
// tests and for trying the editor without hardware.
#include "SimUnit.h"

#include "device/Hex.h"
#include "files/SyxFormat.h"

#include <RtMidi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

using namespace vela;

namespace {

// Set from the signal handler and polled both by the main loop and by the flood thread. It is
// atomic because those threads read it while the handler writes it.
std::atomic<bool> g_quit{false};
void onSignal(int)
{
    g_quit = true;
}

// Command-line settings: unit holds the options passed on to SimUnit, and the rest shape the
// ports, files and output traffic around it.
struct Settings {
    sim::Options unit;
    std::string name = "VELA Unit";
    std::string logPath;
    std::string readyPath;
    std::string bankPath;
    std::string api = "any";
    bool split = false;
    bool goodbye = true;
    int floodRate = 0; // clock and active-sensing bytes a second
};

void usage()
{
    std::cout << "usage: vela-unit-sim [options]\n"
                 "  --name NAME          client and port name (default \"VELA Unit\")\n"
                 "  --api jack|alsa|any  MIDI back end (default: the first that starts)\n"
                 "  --bank FILE.syx      start with this bank instead of the factory bank\n"
                 "  --version TEXT       version text of the reply (default 1.00)\n"
                 "  --silent             never answer\n"
                 "  --reply-delay MS     answer the version request late\n"
                 "  --dumps N            send only N dumps for a bank request\n"
                 "  --descending         send the bank from slot 31 down\n"
                 "  --foreign-after N    send a foreign message after N dumps of a bank\n"
                 "  --close-after N      close the link after N dumps of a bank\n"
                 "  --close-after-stored N  close the link once N received dumps are stored\n"
                 "  --dump-spacing MS    pause between the dumps of a bank (default 2)\n"
                 "  --split              send every dump in two pieces\n"
                 "  --flood RATE         send RATE clock and active-sensing bytes a second\n"
                 "  --no-goodbye         do not close the link when quitting\n"
                 "  --log FILE           log every received message with its time\n"
                 "  --ready FILE         create FILE once the ports are open\n";
}

// Returns false after printing the usage for --help, so main exits with 0. An unknown option, a
// missing value or a non-numeric number (std::stoi throws) raises an exception, which main reports
// with exit code 2.
bool parse(int argc, char** argv, Settings& s)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as this option's value and advances i past it, so the loop does
        // not read the value again as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error("missing value for " + arg);
            return argv[++i];
        };
        if (arg == "--name")
            s.name = value();
        else if (arg == "--api")
            s.api = value();
        else if (arg == "--bank")
            s.bankPath = value();
        else if (arg == "--version")
            s.unit.version = value();
        else if (arg == "--silent")
            s.unit.silent = true;
        else if (arg == "--reply-delay")
            s.unit.replyDelayMs = std::stoi(value());
        else if (arg == "--dumps")
            s.unit.dumpCount = std::stoi(value());
        else if (arg == "--descending")
            s.unit.descending = true;
        else if (arg == "--foreign-after")
            s.unit.foreignAfter = std::stoi(value());
        else if (arg == "--close-after")
            s.unit.closeAfter = std::stoi(value());
        else if (arg == "--close-after-stored")
            s.unit.closeAfterStored = std::stoi(value());
        else if (arg == "--dump-spacing")
            s.unit.dumpSpacingMs = std::stoi(value());
        else if (arg == "--split")
            s.split = true;
        else if (arg == "--flood")
            s.floodRate = std::stoi(value());
        else if (arg == "--no-goodbye")
            s.goodbye = false;
        else if (arg == "--log")
            s.logPath = value();
        else if (arg == "--ready")
            s.readyPath = value();
        else if (arg == "--help" || arg == "-h") {
            usage();
            return false;
        } else
            throw std::runtime_error("unknown option " + arg);
    }
    return true;
}

// Filled by RtMidi's input thread through onInput and drained by the main loop. The mutex guards
// the deque and the condition variable wakes the waiting loop.
struct Inbox {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::vector<unsigned char>> messages;
};

// Copies the message under the lock and notifies only after the lock is released, so the woken
// loop does not block on it at once.
void onInput(double, std::vector<unsigned char>* message, void* data)
{
    auto* inbox = static_cast<Inbox*>(data);
    {
        std::lock_guard<std::mutex> lock(inbox->mutex);
        inbox->messages.push_back(*message);
    }
    inbox->ready.notify_one();
}

// "jack" and "alsa" pick one back end. Any other name, including "any", tries every API compiled
// into RtMidi, in RtMidi's order.
std::vector<RtMidi::Api> apisFor(const std::string& name)
{
    if (name == "jack")
        return {RtMidi::UNIX_JACK};
    if (name == "alsa")
        return {RtMidi::LINUX_ALSA};
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    return apis;
}

// An empty path means the factory bank. A file that readSyxFile does not classify as a bank raises
// an error instead of loading part of it.
PresetBank loadBank(const std::string& path)
{
    if (path.empty())
        return sim::factoryBank();
    const SyxFile file = readSyxFile(path);
    if (file.status != SyxFile::Status::Bank)
        throw std::runtime_error(path + " is not a bank file");
    return sim::bankFromFile(file.bytes);
}

} // namespace

int main(int argc, char** argv)
{
    Settings settings;
    try {
        if (!parse(argc, argv, settings))
            return 0;
    } catch (const std::exception& error) {
        std::cerr << "vela-unit-sim: " << error.what() << "\n";
        usage();
        return 2;
    }

    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<RtMidiOut> out;
    // The first API on which both clients and both virtual ports open wins. A failure at any step
    // resets both pointers, so a half-opened pair is never kept.
    for (RtMidi::Api api : apisFor(settings.api)) {
        try {
            // One client per direction, as RtMidi makes them: "<name> In:port"
            // takes what the editor sends, "<name> Out:port" answers it.
            in = std::make_unique<RtMidiIn>(api, settings.name + " In", 1000);
            out = std::make_unique<RtMidiOut>(api, settings.name + " Out");
            in->openVirtualPort("port");
            out->openVirtualPort("port");
            break;
        } catch (const RtMidiError&) {
            in.reset();
            out.reset();
        }
    }
    // Both pointers are still empty only if every API failed.
    if (!in || !out) {
        std::cerr << "vela-unit-sim: no MIDI back end could open virtual ports (is a JACK server running?)\n";
        return 1;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    sim::SimUnit unit(settings.unit, loadBank(settings.bankPath));
    Inbox inbox;
    // RtMidi ignores SysEx, timing and active sensing by default. Passing false for all three
    // delivers every message, which is what the log and the unit need to see.
    in->ignoreTypes(false, false, false);
    in->setCallback(&onInput, &inbox);

    std::ofstream log;
    if (!settings.logPath.empty())
        log.open(settings.logPath, std::ios::app);
    // Times in the log are the system's monotonic clock in milliseconds, so
    // that a test or benchmark can set them beside its own.
    auto elapsedMs = [] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };

    // The ready file is written only after the ports are open and the bank is loaded, so a test
    // that waits for it can send at once.
    if (!settings.readyPath.empty())
        std::ofstream(settings.readyPath) << "ready\n";
    std::cout << "vela-unit-sim: listening on \"" << settings.name << " In:port\", answering on \"" << settings.name
              << " Out:port\"; Ctrl+C quits.\n"
              << std::flush;

    std::mutex outputMutex; // the flood thread and the answers share the port
    auto send = [&](const SysExMessage& bytes) {
        std::lock_guard<std::mutex> lock(outputMutex);
        // Only messages longer than 8 bytes are split, at half their size: a 21-byte dump goes out
        // as 10 bytes and then 11. The lock keeps flood bytes from falling between the two pieces.
        if (settings.split && bytes.size() > 8) {
            const std::size_t half = bytes.size() / 2;
            out->sendMessage(bytes.data(), half);
            out->sendMessage(bytes.data() + half, bytes.size() - half);
        } else {
            out->sendMessage(bytes.data(), bytes.size());
        }
        // Sent messages are logged with ">" and received ones with "<", each behind the same
        // monotonic time.
        if (log.is_open())
            log << std::fixed << elapsedMs() << " > " << toHex(bytes) << std::endl;
    };

    // A busy MIDI line: timing clock and active sensing between everything.
    std::thread flood;
    // Worked example: at a rate of 100 the interval is 10000 microseconds. The bytes alternate, so
    // that is 50 clock and 50 active-sensing bytes a second. Sleeping until a running deadline
    // keeps the time spent sending from adding drift.
    if (settings.floodRate > 0) {
        flood = std::thread([&] {
            const auto interval = std::chrono::microseconds(1000000 / settings.floodRate);
            auto next = std::chrono::steady_clock::now();
            bool clock = true;
            while (!g_quit) {
                const unsigned char byte = clock ? 0xF8 : 0xFE;
                clock = !clock;
                {
                    std::lock_guard<std::mutex> lock(outputMutex);
                    out->sendMessage(&byte, 1);
                }
                next += interval;
                std::this_thread::sleep_until(next);
            }
        });
    }

    while (!g_quit) {
        std::vector<unsigned char> message;
        {
            std::unique_lock<std::mutex> lock(inbox.mutex);
            // The wait gives up after 50 ms, so g_quit is checked again even when nothing arrives.
            inbox.ready.wait_for(lock, std::chrono::milliseconds(50), [&] { return !inbox.messages.empty(); });
            if (inbox.messages.empty())
                continue;
            // The message is moved out while the lock is held, and the lock is released before
            // processing, so the input callback is not held up by the unit's replies.
            message = std::move(inbox.messages.front());
            inbox.messages.pop_front();
        }
        if (log.is_open())
            log << std::fixed << elapsedMs() << " < " << toHex(SysExMessage(message.begin(), message.end()))
                << std::endl;
        // Replies go out in order, each after its own delay. The loop blocks meanwhile: with 32
        // dumps 2 ms apart a bank takes about 62 ms, and input waits in the inbox during that
        // time.
        for (const sim::Outgoing& reply : unit.receive(SysExMessage(message.begin(), message.end()))) {
            if (reply.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
            send(reply.bytes);
        }
    }

    // The flood thread stops on its own once g_quit is set. It is joined first, so the goodbye is
    // the last thing sent on the port.
    if (flood.joinable())
        flood.join();
    if (settings.goodbye)
        send(linkControl(kLinkClosed));
    // Give JACK a period to deliver the goodbye before the port goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}
