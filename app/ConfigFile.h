#pragma once

#include <string>
#include <vector>

// Config.ini remembers the chosen MIDI ports by name, so a changed order of
// ports does not matter:
//   [MIDI PORTS]
//   OUTPUT=<output port name>
//   INPUT=<input port name>
namespace vela {

struct PortChoice {
    int output = -1; // index into the output names, -1 when none matched
    int input = -1;
};

// The header line is skipped; line 2 must begin "OUTPUT=" and line 3
// "INPUT=". A value matches a port only as a whole, case-sensitive string,
// and with equal names the last match wins. Line breaks (LF or CR LF) are no
// part of a value; every other character, blanks included, is.
PortChoice parseConfig(const std::string& text, const std::vector<std::string>& outputNames,
                       const std::vector<std::string>& inputNames);

std::string formatConfig(const std::string& outputName, const std::string& inputName);

// RtMidi's Windows back end appends " <index>" to input port names to keep
// them unique. Cut that suffix where the name ends with it, and only there:
// other back ends report names such as "Synth 10 20:0".
std::string cutInputPortSuffix(const std::string& name, int index);

// The folder under the user configuration directory, and the file in it.
inline const char* const kConfigFolder = "/Qor VELA Editor";
inline const char* const kConfigFile = "/Config.ini";

} // namespace vela
