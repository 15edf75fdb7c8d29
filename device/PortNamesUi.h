#pragma once

#include "app/ConfigFile.h"

#include <string>
#include <vector>

namespace vela {

// The port names an RtMidi object lists now, as the menus show them (input
// names without the number RtMidi appends on some back ends).
template <typename Midi> std::vector<std::string> portNamesNow(Midi& midi, bool cutSuffix)
{
    std::vector<std::string> names;
    const unsigned int count = midi.getPortCount();
    for (unsigned int i = 0; i < count; ++i) {
        std::string name = midi.getPortName(i);
        names.push_back(cutSuffix ? cutInputPortSuffix(name, static_cast<int>(i)) : name);
    }
    return names;
}

} // namespace vela
