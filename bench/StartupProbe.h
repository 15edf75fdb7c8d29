#pragma once

#include <wx/app.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sys/resource.h>

// Reports, once the program's window is up and its event loop first idle,
// the wall-clock time and the peak resident memory on standard output, then
// ends the program. Shared by the editor's and the baseline's probes so both
// are measured the same way.
inline void ReportIdleAndQuit()
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now); // comparable with the launcher's `date +%s%N`
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("idle %.3f\nmaxrss_kb %ld\n", now.tv_sec * 1e3 + now.tv_nsec / 1e6, usage.ru_maxrss);
    // Resident memory of this process alone: shared memory that a MIDI
    // server maps into every client counts in the peak above but is not ours.
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "RssAnon:", 8) == 0)
                std::printf("anon_kb %ld\n", std::strtol(line + 8, nullptr, 10));
        std::fclose(status);
    }
    std::fflush(stdout);
    wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
}
