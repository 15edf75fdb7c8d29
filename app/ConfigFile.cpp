#include "app/ConfigFile.h"

#include <sstream>

#ifdef _WIN32
#include <fstream>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vela {
namespace {

const std::string kHeader = "[MIDI PORTS]";
const std::string kOutputKey = "OUTPUT=";
const std::string kInputKey = "INPUT=";

// Starts a value that holds an escaped name. Only a name with a line break or
// NUL is written this way, so every other name stays as older files have it;
// a real port name starting with these five characters is far-fetched, and a
// value is always tried as a plain name first.
const std::string kEscapedMark = "\\esc\\";
constexpr char kEscape = '\\';

// The characters a line cannot carry, and the letter each is written as.
struct Escape {
    char character;
    char letter;
};
constexpr Escape kEscapes[] = {{'\\', '\\'}, {'\n', 'n'}, {'\r', 'r'}, {'\0', '0'}};

bool needsEscaping(const std::string& name)
{
    return name.find_first_of(std::string("\n\r\0", 3)) != std::string::npos;
}

std::string valueFor(const std::string& name)
{
    if (!needsEscaping(name))
        return name;
    std::string value = kEscapedMark;
    for (const char c : name) {
        const Escape* escape = nullptr;
        for (const Escape& e : kEscapes)
            if (e.character == c)
                escape = &e;
        if (escape) {
            value += kEscape;
            value += escape->letter;
        } else {
            value += c;
        }
    }
    return value;
}

// The name an escaped value stands for; nothing when the value is not one.
std::optional<std::string> unescapedName(const std::string& value)
{
    if (value.compare(0, kEscapedMark.size(), kEscapedMark) != 0)
        return std::nullopt;
    std::string name;
    for (std::size_t i = kEscapedMark.size(); i < value.size(); ++i) {
        if (value[i] != kEscape) {
            name += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        const Escape* escape = nullptr;
        for (const Escape& e : kEscapes)
            if (e.letter == value[i])
                escape = &e;
        if (!escape)
            return std::nullopt;
        name += escape->character;
    }
    return name;
}

int lastMatch(const std::string& value, const std::vector<std::string>& names)
{
    int match = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == value)
            match = static_cast<int>(i);
    return match;
}

int lastMatch(const std::string& line, const std::string& key, const std::vector<std::string>& names)
{
    if (line.compare(0, key.size(), key) != 0)
        return -1;
    const std::string value = line.substr(key.size());
    const int match = lastMatch(value, names);
    if (match >= 0)
        return match;
    // Only the value formatConfig writes for a name reads as that name.
    const std::optional<std::string> name = unescapedName(value);
    if (!name || valueFor(*name) != value)
        return -1;
    return lastMatch(*name, names);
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
    return kHeader + lineEnd + kOutputKey + valueFor(outputName) + lineEnd + kInputKey + valueFor(inputName) + lineEnd;
}

std::string cutInputPortSuffix(const std::string& name, int index)
{
    const std::string suffix = " " + std::to_string(index);
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name.substr(0, name.size() - suffix.size());
    return name;
}

std::optional<std::string> readConfigText(const std::filesystem::path& path)
{
    std::string text(kConfigReadLimit, '\0');
#ifdef _WIN32
    // Windows has no FIFOs in the file system; a check before opening will do.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad())
        return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
#else
    // Opening a FIFO for reading waits for a writer unless it is non-blocking;
    // the type is checked on the open handle, so nothing can be swapped in
    // between the check and the read.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        return std::nullopt;
    }
    std::size_t read = 0;
    while (read < text.size()) {
        const ssize_t got = ::read(file, text.data() + read, text.size() - read);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(file);
            return std::nullopt;
        }
        if (got == 0)
            break;
        read += static_cast<std::size_t>(got);
    }
    ::close(file);
    text.resize(read);
#endif
    return text;
}

} // namespace vela
