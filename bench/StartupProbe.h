#pragma once

#include <wx/app.h>

#include <cstdio>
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
    std::fflush(stdout);
    wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
}
