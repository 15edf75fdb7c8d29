#include "app/ConfigFile.h"

#include <gtest/gtest.h>

using namespace vela;

namespace {

const std::vector<std::string> kOutputs = {"Interface Out", "VELA Out", "VELA Out", "Synth"};
const std::vector<std::string> kInputs = {"Interface In", "VELA In", "Keys "};

struct ConfigCase {
    const char* what;
    std::string text;
    int output;
    int input;
};
inline void PrintTo(const ConfigCase& c, std::ostream* out)
{
    *out << c.what;
}

} // namespace

class ParseConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ParseConfig, FindsTheRememberedPorts)
{
    const ConfigCase& c = GetParam();
    const PortChoice choice = parseConfig(c.text, kOutputs, kInputs);
    EXPECT_EQ(choice.output, c.output);
    EXPECT_EQ(choice.input, c.input);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseConfig,
    ::testing::Values(ConfigCase{"BothFound", "[MIDI PORTS]\nOUTPUT=Synth\nINPUT=VELA In\n", 3, 1},
                      ConfigCase{"LastOfEqualNamesWins", "[MIDI PORTS]\nOUTPUT=VELA Out\nINPUT=Interface In\n", 2, 0},
                      ConfigCase{"CrLfReadsLikeLf", "[MIDI PORTS]\r\nOUTPUT=Synth\r\nINPUT=VELA In\r\n", 3, 1},
                      ConfigCase{"HeaderIgnored", "anything at all\nOUTPUT=Synth\nINPUT=VELA In\n", 3, 1},
                      ConfigCase{"NoFinalLineBreak", "[MIDI PORTS]\nOUTPUT=Synth\nINPUT=VELA In", 3, 1},
                      ConfigCase{"TrailingBlankNeverMatches", "[MIDI PORTS]\nOUTPUT=Synth \nINPUT=VELA In\n", -1, 1},
                      ConfigCase{"BlankBelongsToTheName", "[MIDI PORTS]\nOUTPUT=Synth\nINPUT=Keys \n", 3, 2},
                      ConfigCase{"CaseSensitive", "[MIDI PORTS]\nOUTPUT=synth\nINPUT=vela in\n", -1, -1},
                      ConfigCase{"OutputUnknownInputKnown", "[MIDI PORTS]\nOUTPUT=Gone\nINPUT=VELA In\n", -1, 1},
                      ConfigCase{"LinesSwapped", "[MIDI PORTS]\nINPUT=VELA In\nOUTPUT=Synth\n", -1, -1},
                      ConfigCase{"MissingLines", "[MIDI PORTS]\n", -1, -1}, ConfigCase{"Empty", "", -1, -1},
                      ConfigCase{"EmptyValue", "[MIDI PORTS]\nOUTPUT=\nINPUT=\n", -1, -1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ConfigFile, FormatWritesTheThreeLinesAndReadsBack)
{
    const std::string text = formatConfig("VELA Out", "Keys ");
#ifdef _WIN32
    EXPECT_EQ(text, "[MIDI PORTS]\r\nOUTPUT=VELA Out\r\nINPUT=Keys \r\n");
#else
    EXPECT_EQ(text, "[MIDI PORTS]\nOUTPUT=VELA Out\nINPUT=Keys \n");
#endif
    const PortChoice choice = parseConfig(text, kOutputs, kInputs);
    EXPECT_EQ(choice.output, 2);
    EXPECT_EQ(choice.input, 2);
}

TEST(ConfigFile, InputSuffixIsCutOnlyAtTheEnd)
{
    struct Case {
        const char* name;
        int index;
        const char* shown;
    };
    const Case cases[] = {
        {"Synth 10 1", 1, "Synth 10"}, // only the last occurrence goes
        {"USB MIDI 0", 0, "USB MIDI"},
        {"Synth 10 20:0", 1, "Synth 10 20:0"}, // ALSA-style name, suffix not at the end
        {"Synth 10 20:0", 10, "Synth 10 20:0"},
        {"vela-unit-sim:out", 0, "vela-unit-sim:out"},
        {"Port 12", 2, "Port 12"}, // "12" is not " 2"
        {" 3", 3, " 3"},           // nothing would remain
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutInputPortSuffix(c.name, c.index), c.shown) << c.name << " at " << c.index;
}
