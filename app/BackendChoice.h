#pragma once

#include <optional>
#include <vector>

namespace vela {

// What trying one compiled MIDI back end at start-up found.
struct BackendProbe {
    bool starts = false;   // both MIDI objects could be created
    bool hasPorts = false; // it offers at least one input and one output port
};

// The first back end that starts and has ports, else the first that starts,
// else none: the program then runs without MIDI objects, as with no ports.
std::optional<std::size_t> chooseBackend(const std::vector<BackendProbe>& probes);

} // namespace vela
