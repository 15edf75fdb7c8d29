// Any Config.ini content against a fixed set of ports, and any port name cut
// for its Windows number suffix.
#include "app/ConfigFile.h"

#include "FuzzTargets.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace vela::fuzz {

int FuzzConfig(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const std::vector<std::string> outputs = {"Out A", "VELA In:port", "Out A", ""};
    static const std::vector<std::string> inputs = {"In A", "VELA Out:port", "Synth 10"};

    const vela::PortChoice choice = vela::parseConfig(text, outputs, inputs);
    if (choice.output < -1 || choice.output >= static_cast<int>(outputs.size()))
        std::abort();
    if (choice.input < -1 || choice.input >= static_cast<int>(inputs.size()))
        std::abort();

    // Whatever the name, what is written reads back to the same port, also
    // beside a port with a plain name (equal names: the last wins).
    const std::vector<std::string> names = {"VELA In:port", text};
    const std::string written = vela::formatConfig(text, text);
    const vela::PortChoice back = vela::parseConfig(written, names, names);
    if (back.output != 1 || back.input != 1)
        std::abort();

    // A name without a line break or NUL is written byte for byte, as older
    // files have it.
    if (text.find_first_of(std::string("\n\r\0", 3)) == std::string::npos &&
        written != "[MIDI PORTS]\nOUTPUT=" + text + "\nINPUT=" + text + "\n")
        std::abort();

    // The cut name is always the name or a prefix of it.
    const int index = size > 0 ? data[0] % 20 : 0;
    const std::string cut = vela::cutInputPortSuffix(text, index);
    if (cut.size() > text.size() || text.compare(0, cut.size(), cut) != 0)
        std::abort();
    return 0;
}

} // namespace vela::fuzz

#ifdef VELA_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return vela::fuzz::FuzzConfig(data, size);
}
#endif
