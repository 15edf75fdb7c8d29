#pragma once

#include <wx/app.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// What the start-up probes (the editor and its floor) do once their window
// is up, measured the same way in both:
//   (no option)        report start-up time and memory at the first idle, end
//   --unit NAME        then connect to the simulated unit NAME
//   --idle-ms N        then stay idle N ms and report CPU, wake-ups, memory
//   --smaps            also list the largest mappings of /proc/self/smaps
struct ProbeOptions {
    std::string unit;
    int idleMs = 0;
    bool smaps = false;
    bool midi = false; // the floor only: discover the MIDI ports as the editor does

    static ProbeOptions Parse(int argc, wxChar** argv)
    {
        ProbeOptions options;
        for (int i = 1; i < argc; ++i) {
            const wxString arg = argv[i];
            if (arg == "--unit" && i + 1 < argc)
                options.unit = wxString(argv[++i]).ToStdString();
            else if (arg == "--idle-ms" && i + 1 < argc)
                options.idleMs = wxAtoi(argv[++i]);
            else if (arg == "--smaps")
                options.smaps = true;
            else if (arg == "--midi")
                options.midi = true;
        }
        if (!options.unit.empty())
            options.midi = true;
        return options;
    }
};

[[noreturn]] inline void ProbeFail(const std::string& what)
{
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    std::printf("failed %s\n", what.c_str());
    std::fflush(stdout);
    std::_Exit(1);
}

inline double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Context switches of the GUI thread: each is a wake-up of the event loop
// (or a preemption), whatever woke it.
inline long MainThreadSwitches()
{
    const std::string path = "/proc/self/task/" + std::to_string(getpid()) + "/status";
    long total = 0;
    if (std::FILE* status = std::fopen(path.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strstr(line, "ctxt_switches:"))
                total += std::strtol(std::strchr(line, ':') + 1, nullptr, 10);
        std::fclose(status);
    }
    return total;
}

// CPU time of each of this process's threads, in ms, by thread id, split
// into the real-time threads (JACK's process threads, which the audio server
// wakes every period whatever the program does) and the others (the GUI
// thread and the toolkit's helpers). Read from the scheduler's per-thread
// figures, which count nanoseconds where getrusage counts clock ticks.
struct ThreadCpu {
    bool realtime = false;
    double ms = 0;
};

inline std::map<long, ThreadCpu> ThreadsCpuMs()
{
    std::map<long, ThreadCpu> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        ProbeFail("cannot list /proc/self/task");
    while (const dirent* entry = readdir(tasks)) {
        const long tid = std::strtol(entry->d_name, nullptr, 10);
        if (tid <= 0)
            continue;
        // The scheduler's own figures give both the policy and the run time.
        const std::string path = std::string("/proc/self/task/") + entry->d_name + "/sched";
        std::FILE* sched = std::fopen(path.c_str(), "r");
        if (!sched)
            continue; // a thread that ended meanwhile
        ThreadCpu thread;
        bool haveTime = false;
        char line[256];
        while (std::fgets(line, sizeof line, sched)) {
            const char* value = std::strchr(line, ':');
            if (!value)
                continue;
            if (std::strncmp(line, "se.sum_exec_runtime", 19) == 0) {
                thread.ms = std::strtod(value + 1, nullptr);
                haveTime = true;
            } else if (std::strncmp(line, "policy", 6) == 0) {
                const long policy = std::strtol(value + 1, nullptr, 10);
                thread.realtime = policy == SCHED_FIFO || policy == SCHED_RR;
            }
        }
        std::fclose(sched);
        if (!haveTime)
            continue;
        threads[tid] = thread;
    }
    closedir(tasks);
    if (threads.empty())
        ProbeFail("no thread's CPU time in /proc/self/task/*/sched");
    return threads;
}

// CPU time from `before` to now, real-time threads and others, in ms. A
// thread that ended in between is left out.
inline std::pair<double, double> ThreadsCpuSince(const std::map<long, ThreadCpu>& before)
{
    double realtime = 0;
    double other = 0;
    for (const auto& [tid, now] : ThreadsCpuMs()) {
        const auto then = before.find(tid);
        const double ms = now.ms - (then == before.end() ? 0.0 : then->second.ms);
        (now.realtime ? realtime : other) += ms;
    }
    return {realtime, other};
}

inline long StatusKb(const char* key)
{
    long value = -1;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t length = std::strlen(key);
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, key, length) == 0)
                value = std::strtol(line + length, nullptr, 10);
        std::fclose(status);
    }
    return value;
}

// Private memory of this process, file-backed or not (smaps_rollup).
inline long PrivateKb()
{
    long total = 0;
    if (std::FILE* rollup = std::fopen("/proc/self/smaps_rollup", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, rollup))
            if (std::strncmp(line, "Private_", 8) == 0)
                total += std::strtol(std::strchr(line, ':') + 1, nullptr, 10);
        std::fclose(rollup);
    }
    return total;
}

inline void ReportMemory(const char* when)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s_maxrss_kb %ld\n%s_rss_kb %ld\n%s_anon_kb %ld\n%s_shmem_kb %ld\n%s_private_kb %ld\n", when,
                usage.ru_maxrss, when, StatusKb("VmRSS:"), when, StatusKb("RssAnon:"), when, StatusKb("RssShmem:"),
                when, PrivateKb());
}

// Resident and private kB per mapped object, the largest first.
inline void ReportSmaps(const char* when, std::size_t count = 12)
{
    std::map<std::string, std::pair<long, long>> byName; // rss, private
    std::FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps)
        return;
    char line[1024];
    std::string current;
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long from = 0;
        unsigned long to = 0;
        char perms[8];
        int consumed = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s%n", &from, &to, perms, &consumed) == 3) {
            std::string name = line + consumed;
            name.erase(0, name.find_first_not_of(" \t"));
            while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
                name.pop_back();
            current = name.empty() ? "[anonymous]" : name;
        } else if (std::strncmp(line, "Rss:", 4) == 0) {
            byName[current].first += std::strtol(line + 4, nullptr, 10);
        } else if (std::strncmp(line, "Private_", 8) == 0) {
            byName[current].second += std::strtol(std::strchr(line, ':') + 1, nullptr, 10);
        }
    }
    std::fclose(smaps);
    std::vector<std::pair<std::string, std::pair<long, long>>> rows(byName.begin(), byName.end());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    rows.resize(std::min(rows.size(), count));
    for (const auto& row : rows)
        std::printf("smaps_%s %ld %ld %s\n", when, row.second.first, row.second.second, row.first.c_str());
}

// Runs the steps after start-up: `connect` starts a connection and
// `connected` says when it is complete (polled, then the poll stops before
// the idle measurement begins).
class ProbeRun {
public:
    ProbeRun(ProbeOptions options, std::function<void()> connect, std::function<bool()> connected)
        : m_options(std::move(options)), m_connect(std::move(connect)), m_connected(std::move(connected))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    }

    // Called from the first idle event.
    void Idle()
    {
        if (m_started)
            return;
        m_started = true;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now); // comparable with the launcher's `date +%s%N`
        std::printf("idle %.3f\nstartup_cpu_ms %.1f\n", now.tv_sec * 1e3 + now.tv_nsec / 1e6, ProcessCpuMs());
        ReportMemory("startup");
        if (m_options.smaps)
            ReportSmaps("startup");
        std::fflush(stdout);
        if (m_options.unit.empty()) {
            Quit();
            return;
        }
        m_connect();
        m_connectStart = ProcessCpuMs();
        m_phase = Phase::Connecting;
        m_timer.Start(20);
    }

private:
    enum class Phase { Connecting, Settling, Idle };

    void OnTimer()
    {
        if (m_phase == Phase::Connecting) {
            if (++m_ticks > 500)
                ProbeFail("no link to " + m_options.unit + " within 10 s");
            if (!m_connected())
                return;
            m_timer.Stop();
            std::printf("connected_cpu_ms %.1f\n", ProcessCpuMs() - m_connectStart);
            ReportMemory("connected");
            // What the connection left settles first: GTK fades the list's
            // overlay scroll bar in and out after the bank fills it, redrawing
            // at the display's frame rate for about two seconds.
            m_phase = Phase::Settling;
            m_timer.StartOnce(3000);
            return;
        }
        if (m_phase == Phase::Settling) {
            if (m_options.idleMs <= 0) {
                Finish();
                return;
            }
            m_phase = Phase::Idle;
            m_cpu = ProcessCpuMs();
            m_threads = ThreadsCpuMs();
            m_switches = MainThreadSwitches();
            m_timer.StartOnce(m_options.idleMs);
            return;
        }
        const double cpu = ProcessCpuMs() - m_cpu;
        // One wake-up is this probe's own timer ending the measurement.
        const long wakeups = MainThreadSwitches() - m_switches - 1;
        const auto [realtime, other] = ThreadsCpuSince(m_threads);
        std::printf("idle_cpu_percent %.4f\nidle_gui_wakeups_per_s %.2f\n", cpu / m_options.idleMs * 100.0,
                    wakeups * 1000.0 / m_options.idleMs);
        std::printf("idle_cpu_realtime_percent %.4f\nidle_cpu_other_percent %.4f\n",
                    realtime / m_options.idleMs * 100.0, other / m_options.idleMs * 100.0);
        Finish();
    }

    void Finish()
    {
        ReportMemory("end");
        if (m_options.smaps)
            ReportSmaps("end");
        Quit();
    }

    static void Quit()
    {
        std::fflush(stdout);
        wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
    }

    ProbeOptions m_options;
    std::function<void()> m_connect;
    std::function<bool()> m_connected;
    wxTimer m_timer;
    Phase m_phase = Phase::Connecting;
    bool m_started = false;
    int m_ticks = 0;
    double m_connectStart = 0;
    double m_cpu = 0;
    std::map<long, ThreadCpu> m_threads; // each thread's CPU at the start of the idle time
    long m_switches = 0;
};
