#include "app/ConfigFile.h"

#include <sstream>

namespace vela {
namespace {

const std::string kHeader = "[MIDI PORTS]";
const std::string kOutputKey = "OUTPUT=";
const std::string kInputKey = "INPUT=";

int lastMatch(const std::string& line, const std::string& key, const std::vector<std::string>& names)
{
    if (line.compare(0, key.size(), key) != 0)
        return -1;
    const std::string value = line.substr(key.size());
    int match = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == value)
            match = static_cast<int>(i);
    return match;
}

} // namespace

PortChoice parseConfig(const std::string& text, const std::vector<std::string>& outputNames,
                       const std::vector<std::string>& inputNames)
{
    std::istringstream in(text);
    std::string lines[3];
    for (auto& line : lines) {
        if (!std::getline(in, line))
            break;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    }
    PortChoice choice;
    choice.output = lastMatch(lines[1], kOutputKey, outputNames);
    choice.input = lastMatch(lines[2], kInputKey, inputNames);
    return choice;
}

std::string formatConfig(const std::string& outputName, const std::string& inputName)
{
    // The file is written in binary mode, so the platform's own line end is
    // spelled out: Windows editors expect CR LF.
#ifdef _WIN32
    const std::string lineEnd = "\r\n";
#else
    const std::string lineEnd = "\n";
#endif
    return kHeader + lineEnd + kOutputKey + outputName + lineEnd + kInputKey + inputName + lineEnd;
}

std::string cutInputPortSuffix(const std::string& name, int index)
{
    const std::string suffix = " " + std::to_string(index);
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name.substr(0, name.size() - suffix.size());
    return name;
}

} // namespace vela
