// Measures the editor in its own process, against simulated units on the
// private JACK server of the bench rig, and prints "key value" lines that
// scripts/bench turns into a table.
#include "../tests/rig/ChildProcess.h"
#include "../tests/rig/JackXruns.h"
#include "../tests/rig/UnitLog.h"
#include "MainWindowProbe.h"
#include "device/LinkRules.h"
#include "model/Catalogue.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <RtMidi.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

double NowMs()
{
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long StatusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// Bytes the program holds from the allocator: grows with a leak, not with
// pages the allocator keeps after they were freed.
long HeapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// A row that cannot be measured ends the run with a message, never a blank.
void Require(bool condition, const std::string& what)
{
    if (condition)
        return;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    std::printf("failed %s\n", what.c_str());
    std::fflush(stdout);
    std::_Exit(1);
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(p * (values.size() - 1) + 0.5));
    return values[index];
}

void Report(const char* key, double value)
{
    std::printf("%s %.4f\n", key, value);
}

// Runs the real event loop for a while, as the idle program does.
void RunLoopFor(int milliseconds)
{
    wxEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(milliseconds);
    loop.Run();
}

// Moves the pointer over the middle of `control` and lets the toolkit take
// in the crossing.
void RestPointerOn(wxWindow* control)
{
    const wxSize size = control->GetSize();
    control->WarpPointer(size.x / 2, size.y / 2);
    RunLoopFor(100);
    Require(wxFindWindowAtPoint(wxGetMousePosition()) == control,
            "the pointer did not come to rest on " + control->GetName().ToStdString());
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (Clock::now() > until)
            return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Every question is answered Yes, every error box closed; their texts are
// kept for a run that fails.
class YesToAll : public wxModalDialogHook {
public:
    std::string shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box)
            shown += " \"" + box->GetMessage().ToStdString() + "\"";
        return box && (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

struct Unit {
    std::string name;
    std::string log;
    int pid = -1;
    Unit(const std::string& unitName, std::vector<std::string> options) : name(unitName)
    {
        log = "/tmp/" + name + ".log";
        const std::string ready = "/tmp/" + name + ".ready";
        std::remove(log.c_str());
        std::remove(ready.c_str());
        std::vector<std::string> args = {VELA_UNIT_SIM_PATH, "--api", "jack", "--name", name, "--log", log,
                                         "--ready",          ready};
        args.insert(args.end(), options.begin(), options.end());
        pid = rig::StartChild(args);
        for (int i = 0; i < 1500 && access(ready.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Require(access(ready.c_str(), F_OK) == 0, "the simulated unit " + name + " did not open its ports in 15 s");
    }
    ~Unit()
    {
        rig::KillChild(pid);
        std::remove(log.c_str());
    }
    // Arrival times and values of the received gain changes.
    std::vector<std::pair<double, int>> GainArrivals() const
    {
        const std::string prefix = "F0 08 45 1D 02 ";
        std::vector<std::pair<double, int>> arrivals;
        for (const rig::UnitLogLine& line : rig::ReadUnitLog(log))
            if (line.received && line.hex.rfind(prefix, 0) == 0)
                arrivals.emplace_back(line.ms, std::stoi(line.hex.substr(prefix.size(), 2), nullptr, 16));
        return arrivals;
    }
    // Times the unit sent messages of one kind.
    std::vector<double> Sent(const std::string& hexPrefix) const
    {
        std::vector<double> times;
        for (const rig::UnitLogLine& line : rig::ReadUnitLog(log))
            if (!line.received && line.hex.rfind(hexPrefix, 0) == 0)
                times.push_back(line.ms);
        return times;
    }
    // What the unit received (<) and sent (>) since a time, its first bytes
    // and when, in ms after that time: the story of a failed exchange.
    std::string Story(double sinceMs) const
    {
        std::ostringstream story;
        for (const rig::UnitLogLine& line : rig::ReadUnitLog(log))
            if (line.ms >= sinceMs)
                story << "\n  " << (line.received ? "< " : "> ") << line.hex.substr(0, 14) << " at "
                      << static_cast<long>(line.ms - sinceMs) << " ms";
        return story.str();
    }
};

// The parts of showing a received dump, each on its own, to see where its
// time goes.
struct Parts {
    MainWindowProbe& p;
    void Status(int i) { p.window()->SetStatusText(wxString::Format("Received preset n. %d: x", i)); }
    void ListSet(int i) { p.list()->SetString(static_cast<unsigned>(i), wxString::Format("Name %d", i)); }
    void Send(int i) { p.Send(vela::parameterChange(vela::Parameter::Gain, i % 128)); }
    void Labels(int i) { p.paramLabel(1)->SetLabel(i % 2 ? "MID. FREQ.   " : "BALANCE      "); }
    void Combos(int i)
    {
        for (int k = 0; k < vela::SettingCatalogue::kCount; ++k)
            p.setting(k)->SetSelection(i % 3);
    }
    void Sliders(int i)
    {
        p.gain()->SetValue(i % 128);
        p.level()->SetValue(i % 128);
    }
    void Name(int i) { p.name()->ChangeValue(wxString::Format("N%d", i)); }
    void ListSelect(int i) { p.list()->SetSelection(i); }
    void Range(int i) { p.param(3)->SetRange(0, i % 2 ? 2 : 127); }
    void EnableCombos(int i)
    {
        for (int k = 0; k < vela::SettingCatalogue::kRotorSettingCount; ++k)
            p.setting(k)->Enable(i % 2);
    }
    void EnableCombosFrozen(int i)
    {
        p.window()->Freeze();
        EnableCombos(i);
        p.window()->Thaw();
    }
    void Checks(int i)
    {
        p.bypass()->SetValue(i % 2);
        p.overdrive()->SetValue(i % 3 == 0);
    }
    void ParamValues(int i)
    {
        p.param(1)->SetValue(i % 128);
        p.param(2)->SetValue((i * 3) % 128);
        p.param(3)->SetValue(i % 2);
    }
};

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        m_hook.Register();
        CallAfter([this] {
            Run();
            ExitMainLoop();
        });
        return true;
    }

private:
    void Run()
    {
        const std::string tag = std::to_string(getpid());
        Unit unit("BenchUnit" + tag, {"--dump-spacing", "1"});

        auto* window = new MainWindow(nullptr, wxID_ANY, MainWindow::kTitle, wxDefaultPosition, MainWindow::kSize,
                                      wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
        window->SetConfigPath("/tmp/vela-bench-" + tag + ".ini");
        window->Show();
        MainWindowProbe probe(window);
        // The GUI thread's CPU time spent on the unit's messages: each thread
        // event (one per burst waiting) is handled here in the window's place
        // and timed.
        struct {
            double totalMs = 0;
            int events = 0;
        } incoming;
        window->Bind(
            wxEVT_THREAD,
            [&](wxThreadEvent&) {
                const double start = ThreadCpuMs();
                probe.DrainIncoming();
                incoming.totalMs += ThreadCpuMs() - start;
                ++incoming.events;
            },
            kIncomingWakeId);
        Require(probe.ChoosePorts(unit.name + " Out:port", unit.name + " In:port"),
                "the editor lists no ports of " + unit.name);
        RunLoopFor(200);
        // The pointer rests where a musician's hand would, away from the
        // settings (the screen's centre, where it starts, is on one).
        RestPointerOn(probe.list());

        // Connect to a full bank: the protocol's fixed pause, the editor's own
        // time (its GUI thread's CPU time in the click and in the thread
        // events that apply the bank), and the rest, spent waiting.
        const double connectStart = NowMs();
        const double clickStart = ThreadCpuMs();
        probe.Click(ID_CONNECT);
        const double clickMs = ThreadCpuMs() - clickStart;
        incoming.totalMs = 0;
        incoming.events = 0;
        Require(WaitFor([&] { return probe.connected() && probe.bank().full(); }, 5000),
                "no full bank within 5 s of CONNECT" + Link(probe, unit, connectStart, 0));
        Report("connect_total_ms", NowMs() - connectStart);
        Report("connect_pause_ms", vela::kVersionRequestPauseMs);
        Report("connect_editor_ms", clickMs + incoming.totalMs);

        // Download Bank: the GUI thread's CPU time in the click, in the thread
        // events that apply the dumps and in the timer that shows the panel,
        // until the panel shows the bank's last dump.
        struct {
            double ms = 0;
            int events = 0;
        } panel;
        probe.WrapDownloadPanelTimer([&](const std::function<void()>& handle) {
            const double start = ThreadCpuMs();
            handle();
            panel.ms += ThreadCpuMs() - start;
            ++panel.events;
        });
        struct Download {
            double totalMs, clickMs, dumpsMs, panelMs;
            int wakeups, panelEvents;
        };
        auto downloadBank = [&](const Unit& from) {
            for (int attempt = 1;; ++attempt) {
                const int xrunsBefore = m_xruns.count();
                const double askedAt = NowMs();
                incoming.totalMs = 0;
                incoming.events = 0;
                panel = {};
                const double start = ThreadCpuMs();
                probe.Click(ID_DOWNLOAD_BANK);
                const double clickMs = ThreadCpuMs() - start;
                if (WaitFor([&] { return !probe.downloading() && probe.bank().full() && !probe.panelDue(); }, 5000)) {
                    RunLoopFor(150); // the last frame is drawn before the next download
                    return Download{clickMs + incoming.totalMs + panel.ms,
                                    clickMs,
                                    incoming.totalMs,
                                    panel.ms,
                                    incoming.events,
                                    panel.events};
                }
                const std::string failure =
                    "no full bank on screen within 5 s of Download Bank" + Link(probe, from, askedAt, xrunsBefore);
                // A simulated unit connected over JACK has been seen to hear
                // nothing of a request, with no xrun meanwhile. It is asked
                // once more, and the run says so and counts it.
                Require(attempt == 1 && from.Story(askedAt).empty(), failure);
                std::fprintf(stderr, "bench: Download Bank asked again, the first time: %s\n", failure.c_str());
                ++m_askedAgain;
            }
        };
        auto reportDownloads = [&](const Unit& from, const std::string& key) {
            std::vector<Download> runs;
            for (int i = 0; i < 3; ++i)
                runs.push_back(downloadBank(from));
            std::sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.totalMs < b.totalMs; });
            const Download& median = runs[1];
            Report((key + "_gui_ms").c_str(), median.totalMs);
            Report((key + "_click_ms").c_str(), median.clickMs);
            Report((key + "_dumps_ms").c_str(), median.dumpsMs);
            Report((key + "_panel_ms").c_str(), median.panelMs);
            Report((key + "_wakeups").c_str(), median.wakeups);
            Report((key + "_panel_events").c_str(), median.panelEvents);
        };
        reportDownloads(unit, "download");

        // Live edit: from the slider event to sendMessage returning.
        probe.SelectLine(0);
        Require(probe.connected(), "the link closed before the live edits");
        std::vector<double> edit;
        for (int i = 0; i < 1000; ++i) {
            const auto t0 = Clock::now();
            probe.SetSliderByUser(ID_GAIN, i % 128);
            edit.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        Report("edit_median_us", Percentile(edit, 0.5));
        Report("edit_p99_us", Percentile(edit, 0.99));

        // End to end to the unit over JACK: one edit every 15 ms, each found
        // among the unit's arrivals by its value (the values of consecutive
        // edits differ). An edit JACK dropped in an xrun is counted, not
        // timed; one lost without an xrun fails the run.
        RunLoopFor(200);
        const std::size_t before = unit.GainArrivals().size();
        std::vector<double> sentAt;
        std::vector<int> sentValue;
        const int xrunsBefore = m_xruns.count();
        for (int i = 0; i < 200; ++i) {
            sentAt.push_back(NowMs());
            sentValue.push_back((i * 7) % 128);
            probe.SetSliderByUser(ID_GAIN, sentValue.back());
            RunLoopFor(15);
        }
        RunLoopFor(300);
        const int xruns = m_xruns.count() - xrunsBefore;
        const auto arrivals = unit.GainArrivals();
        std::vector<double> latency;
        std::size_t next = 0;
        for (std::size_t a = before; a < arrivals.size(); ++a) {
            while (next < sentValue.size() && sentValue[next] != arrivals[a].second)
                ++next;
            if (next == sentValue.size())
                break;
            latency.push_back(arrivals[a].first - sentAt[next++]);
        }
        const std::size_t lost = sentAt.size() - latency.size();
        Require(lost == 0 || (xruns > 0 && lost <= 10), "the unit received " + std::to_string(latency.size()) + " of " +
                                                            std::to_string(sentAt.size()) + " live edits, with " +
                                                            std::to_string(xruns) + " JACK xruns meanwhile");
        Report("wire_median_ms", Percentile(latency, 0.5));
        Report("wire_p99_ms", Percentile(latency, 0.99));
        Report("wire_lost", static_cast<double>(lost));
        Report("wire_xruns", xruns);

        // A received dump: ApplyDeviceMessage with the list and the editor.
        // Every other dump switches the twelve rotor settings on or off. GTK
        // sends the control under the pointer crossing events when its state
        // changes, so where the pointer rests matters: on the preset list, as
        // everywhere here, then on a rotor setting, the dearest place.
        // Applied back to back, then each after a frame, as a unit's dumps
        // find the editor: the frame leaves the toolkit's code and data cold.
        // The GUI thread's CPU time in 25 ms of the event loop: after a dump,
        // GTK lays out and draws there what the dump changed.
        const auto loopCpuUs = [] {
            const double start = ThreadCpuMs();
            RunLoopFor(25);
            return (ThreadCpuMs() - start) * 1000;
        };
        const auto timeDumps = [&](int count, bool afterAFrame, std::vector<double>* frames = nullptr) {
            std::vector<double> apply;
            for (int i = 0; i < count; ++i) {
                const auto message = vela::presetDump(i % 32, probe.bank().record((i * 5) % 32));
                if (afterAFrame) {
                    const double frame = loopCpuUs();
                    if (frames && i > 0)
                        frames->push_back(frame);
                }
                const auto t0 = Clock::now();
                probe.Apply(message);
                apply.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
            Require(probe.connected() && probe.bank().full(), "the link closed while applying dumps");
            return apply;
        };
        const auto apply = timeDumps(3000, false);
        Report("dump_median_us", Percentile(apply, 0.5));
        Report("dump_p99_us", Percentile(apply, 0.99));
        std::vector<double> quiet;
        for (int i = 0; i < 40; ++i)
            quiet.push_back(loopCpuUs());
        Report("quiet_loop_cpu_us", Percentile(quiet, 0.5));
        std::vector<double> frames;
        const auto applyApart = timeDumps(400, true, &frames);
        Report("dump_apart_median_us", Percentile(applyApart, 0.5));
        Report("dump_apart_p99_us", Percentile(applyApart, 0.99));
        Report("dump_frame_cpu_us", Percentile(frames, 0.5));
        RestPointerOn(probe.setting(1));
        const auto applyHovered = timeDumps(1000, false);
        Report("dump_hover_median_us", Percentile(applyHovered, 0.5));
        Report("dump_hover_p99_us", Percentile(applyHovered, 0.99));
        RestPointerOn(probe.list());

        // 32 dumps the unit sent unasked, waiting at once: applied one by one
        // and drained from the inbox as the GUI thread drains them (each is
        // a step of the undo history, so the panel shows each in turn; the
        // dumps of a download above fill it once per drained burst).
        std::vector<double> oneByOne;
        std::vector<double> drained;
        for (int round = 0; round < 40; ++round) {
            std::vector<vela::SysExMessage> burst;
            for (int slot = 0; slot < 32; ++slot)
                burst.push_back(vela::presetDump(slot, probe.bank().record((slot * 5 + round) % 32)));
            double start = ThreadCpuMs();
            for (const auto& message : burst)
                probe.Apply(message);
            oneByOne.push_back(ThreadCpuMs() - start);
            for (const auto& message : burst)
                probe.Receive(message);
            start = ThreadCpuMs();
            while (probe.waitingMessages() > 0) // more than one slice on a busy machine
                probe.DrainIncoming();
            drained.push_back(ThreadCpuMs() - start);
            RunLoopFor(5);
        }
        Report("burst_one_by_one_ms", Percentile(oneByOne, 0.5));
        Report("burst_drained_ms", Percentile(drained, 0.5));

        if (std::getenv("VELA_BENCH_PARTS")) {
            // Times f(0), f(1)... and prints the median; with a frame between
            // the calls when `afterAFrame`, as the dumps of a cable find them.
            auto timeEach = [&](const char* what, bool afterAFrame, const std::function<void(int)>& f) {
                std::vector<double> t;
                for (int i = 0; i < (afterAFrame ? 60 : 300); ++i) {
                    if (afterAFrame)
                        RunLoopFor(25);
                    const auto t0 = Clock::now();
                    f(i);
                    t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
                }
                std::printf("part %s%s median %.1f us\n", what, afterAFrame ? " after a frame" : "",
                            Percentile(t, 0.5));
            };
            auto timeIt = [&](const char* what, const std::function<void(int)>& f) { timeEach(what, false, f); };
            timeIt("ShowPreset", [&](int i) { probe.ShowPreset(i % 32, false); });
            Parts parts{probe};
            timeIt("SetStatus", [&](int i) { parts.Status(i); });
            timeIt("ListSetString", [&](int i) { parts.ListSet(i % 32); });
            timeIt("SendOnly", [&](int i) { parts.Send(i); });
            timeIt("Labels", [&](int i) { parts.Labels(i); });
            timeIt("Combos", [&](int i) { parts.Combos(i); });
            timeIt("Sliders", [&](int i) { parts.Sliders(i); });
            timeIt("Name", [&](int i) { parts.Name(i); });
            timeIt("ListSelect", [&](int i) { parts.ListSelect(i % 32); });
            timeIt("Range", [&](int i) { parts.Range(i); });
            timeIt("EnableCombos", [&](int i) { parts.EnableCombos(i); });
            timeIt("Checks", [&](int i) { parts.Checks(i); });
            timeIt("EnableCombosFrozen", [&](int i) { parts.EnableCombosFrozen(i); });
            timeIt("ParamValues", [&](int i) { parts.ParamValues(i); });
            timeEach("Combos", true, [&](int i) { parts.Combos(i); });
            timeEach("Name", true, [&](int i) { parts.Name(i); });
            timeEach("SetStatus", true, [&](int i) { parts.Status(i); });
            timeEach("ListSetString", true, [&](int i) { parts.ListSet(i % 32); });
            timeEach("Both", true, [&](int i) {
                parts.ListSet(i % 32);
                parts.Status(i);
            });
        }
        // Download Bank at the pace of a MIDI cable: a unit that sends its
        // dumps 22 ms apart, started only now so that its JACK clients take
        // no part in the figures above.
        const Unit cable("BenchCable" + tag, {"--dump-spacing", "22"});
        probe.Click(ID_DISCONNECT);
        probe.OpenMidiMenu(); // the port lists are read again
        Require(probe.ChoosePorts(cable.name + " Out:port", cable.name + " In:port"),
                "the editor lists no ports of " + cable.name);
        const double cableStart = NowMs();
        const int cableXruns = m_xruns.count();
        probe.Click(ID_CONNECT);
        Require(WaitFor([&] { return probe.connected() && probe.bank().full(); }, 5000),
                "no full bank from the unit at cable pace within 5 s of CONNECT" +
                    Link(probe, cable, cableStart, cableXruns));
        reportDownloads(cable, "download_cable");

        // A flood of clock and active sensing, with a dump asked for mid-way;
        // the flooding unit, too, is started only for its own rows.
        const Unit flood("BenchFlood" + tag, {"--flood", "3000", "--dump-spacing", "1"});
        probe.Click(ID_DISCONNECT);
        probe.OpenMidiMenu();
        Require(probe.ChoosePorts(flood.name + " Out:port", flood.name + " In:port"),
                "the editor lists no ports of " + flood.name);
        const double floodStart = NowMs();
        const int floodXruns = m_xruns.count();
        probe.Click(ID_CONNECT);
        Require(WaitFor([&] { return probe.connected() && probe.bank().full(); }, 5000),
                "no full bank from the flooding unit within 5 s of CONNECT" +
                    Link(probe, flood, floodStart, floodXruns));
        RunLoopFor(1000);
        const long rssBefore = StatusKb("VmRSS:");
        const long anonBefore = StatusKb("RssAnon:");
        const long heapBefore = HeapInUseKb();
        double cpu0 = CpuSeconds();
        RunLoopFor(5000);
        probe.SelectLine(3);
        probe.Apply(vela::presetDump(3, vela::Preset{})); // so the answer visibly changes the slot
        const double asked = NowMs();
        probe.Click(ID_DOWNLOAD_PRESET);
        WaitFor([&] { return probe.bank().record(3) != vela::Preset{}; }, 2000);
        const double applied = NowMs();
        Report("flood_roundtrip_ms", applied - asked);
        const auto sent = flood.Sent("F0 08 45 1A 03");
        Require(!sent.empty() && sent.back() >= asked,
                "the flooding unit sent no dump when asked" + Link(probe, flood, asked, floodXruns));
        Report("flood_dump_delay_ms", applied - sent.back());
        RunLoopFor(5000);
        Report("flood_cpu_percent", (CpuSeconds() - cpu0) / 10.0 * 100.0);
        Require(probe.connected(), "the link closed during the flood");
        Report("flood_rss_before_kb", static_cast<double>(rssBefore));
        Report("flood_rss_after_kb", static_cast<double>(StatusKb("VmRSS:")));
        Report("flood_anon_before_kb", static_cast<double>(anonBefore));
        Report("flood_anon_after_kb", static_cast<double>(StatusKb("RssAnon:")));
        Report("flood_heap_before_kb", static_cast<double>(heapBefore));
        Report("flood_heap_after_kb", static_cast<double>(HeapInUseKb()));

        Report("asked_again", m_askedAgain);

        window->Destroy();
        RunLoopFor(100);
        std::fflush(stdout);
    }

    // The link as the editor and the unit see it, for a failure's message:
    // the editor's state, JACK's xruns since `xrunsBefore`, the message
    // boxes shown, and what the unit received and sent since `sinceMs`.
    std::string Link(MainWindowProbe& probe, const Unit& unit, double sinceMs, int xrunsBefore) const
    {
        return " (connected " + std::to_string(probe.connected()) + ", " + std::to_string(probe.bank().count()) +
               " presets; ports open: in " + std::to_string(probe.inputOpen()) + ", out " +
               std::to_string(probe.outputOpen()) + "; waiting for the reply: " + std::to_string(probe.timerRunning()) +
               "; status \"" + probe.status().ToStdString() +
               "\"; JACK xruns meanwhile: " + std::to_string(m_xruns.count() - xrunsBefore) +
               "; boxes:" + m_hook.shown + "); JACK connects " + unit.name + " In:port to " +
               m_xruns.connections(unit.name + " In:port") + " and " + unit.name + " Out:port to " +
               m_xruns.connections(unit.name + " Out:port") + "; " + unit.name + "'s side:" + unit.Story(sinceMs);
    }

    YesToAll m_hook;
    rig::JackXruns m_xruns;
    int m_askedAgain = 0; // downloads asked for again: the unit heard nothing
};

wxIMPLEMENT_APP(BenchApp);
