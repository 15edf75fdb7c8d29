#pragma once

// The simulated unit's log (--log FILE): one line a message, "<time> <
// <hex bytes>" for what it received and "<time> > <hex bytes>" for what it
// sent, the time in milliseconds of the system's monotonic clock.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rig {

struct UnitLogLine {
    double ms = 0;
    bool received = false; // false: sent by the unit
    std::string hex;       // "F0 08 45 ..."
};

inline std::vector<UnitLogLine> ReadUnitLog(const std::string& path)
{
    std::vector<UnitLogLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        UnitLogLine line;
        std::string direction;
        fields >> line.ms >> direction >> std::ws;
        std::getline(fields, line.hex);
        line.received = direction == "<";
        if (direction == "<" || direction == ">")
            lines.push_back(line);
    }
    return lines;
}

} // namespace rig
