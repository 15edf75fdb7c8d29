#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The port lists follow the system: read again when the MIDI menu opens and
// before CONNECT, they keep the user's choice by name.
namespace vela {

struct PortListUpdate {
    std::vector<std::string> names; // at most `limit` of them
    int checked = -1;               // -1 only when there are no ports
    bool checkedGone = false;       // the checked port's name is no longer offered
    bool changed = false;           // the names differ from the old ones
};

// `checked` is the position checked in the old list (-1: none). The port of
// that name stays checked wherever it is now (the same position while it
// holds that name, else the first of that name); when it is gone, the first
// port is checked instead.
PortListUpdate followPorts(const std::vector<std::string>& oldNames, int checked, std::vector<std::string> newNames,
                           std::size_t limit);

} // namespace vela
