#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Config.ini remembers the chosen MIDI ports by name, so a changed order of
// ports does not matter:
//   [MIDI PORTS]
//   OUTPUT=<output port name>
//   INPUT=<input port name>
// A name is written as it is, byte for byte, unless it holds a character the
// line cannot carry (LF, CR or NUL). Such a name is written as "\esc\"
// followed by the name with backslash, LF, CR and NUL written as \\, \n, \r
// and \0.
namespace vela {

struct PortChoice {
    int output = -1; // index into the output names, -1 when none matched
    int input = -1;
};

// The header line is skipped; line 2 must begin "OUTPUT=" and line 3
// "INPUT=". A value matches a port only as a whole, case-sensitive string,
// and with equal names the last match wins. Line breaks (LF or CR LF) are no
// part of a value; every other character, blanks included, is. A value that
// matches no name as it stands is read as an escaped name, and matches only
// when formatConfig would have written exactly that value for the name, so
// a plain name never matches through its escaped reading.
PortChoice parseConfig(const std::string& text, const std::vector<std::string>& outputNames,
                       const std::vector<std::string>& inputNames);

// Any two names, whatever bytes they hold, read back to the same ports.
std::string formatConfig(const std::string& outputName, const std::string& inputName);

// Config.ini holds three short lines; a stray huge file is not read whole.
constexpr std::size_t kConfigReadLimit = 64 * 1024;

// The first kConfigReadLimit bytes of the settings file, or nothing when it is
// missing, unreadable or not a regular file. A FIFO, a device or a folder put
// in its place is refused without waiting on it: the file is opened
// non-blocking and checked on the open handle.
std::optional<std::string> readConfigText(const std::filesystem::path& path);

// RtMidi's Windows back end appends " <index>" to input port names to keep
// them unique. Cut that suffix where the name ends with it, and only there:
// other back ends report names such as "Synth 10 20:0".
std::string cutInputPortSuffix(const std::string& name, int index);

// The folder under the user configuration directory, and the file in it.
inline const char* const kConfigFolder = "/Qor VELA Editor";
inline const char* const kConfigFile = "/Config.ini";

} // namespace vela
