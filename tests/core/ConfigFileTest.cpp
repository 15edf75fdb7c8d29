#include "app/ConfigFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vela;

namespace {

const std::vector<std::string> kOutputs = {"Interface Out", "VELA Out", "VELA Out",    "Synth",
                                           "Two\nLines",    "Mid\rCR",  "Back\\slash", "\\esc\\plain"};
// Keys at 2 has a trailing blank. \esc\Keys\n is offered as written at 5, while its escaped
// reading, Keys plus LF, is at 4.
const std::vector<std::string> kInputs = {"Interface In", "VELA In", "Keys ",
                                          "CR at end\r",  "Keys\n",  "\\esc\\Keys\\n"};

struct ConfigCase {
    const char* what;
    std::string text;
    int output;
    int input;
};
// GoogleTest prints a failing parameter through this overload, so a failure shows only the case's
// text.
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

// The last argument names each instance after its what text. Notable cases: LastOfEqualNamesWins
// expects 2, the later of the equal outputs. TrailingBlankNeverMatches expects -1 because Synth
// with a blank is not offered. LinesSwapped expects -1 for both, so the lines are read in order. A
// value matches as written before its escaped reading: \esc\plain finds 7 and \esc\Keys\n finds 5,
// not 4. An unknown or cut-short escape matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseConfig,
    ::testing::Values(
        ConfigCase{"BothFound", "[MIDI PORTS]\nOUTPUT=Synth\nINPUT=VELA In\n", 3, 1},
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
        ConfigCase{"EmptyValue", "[MIDI PORTS]\nOUTPUT=\nINPUT=\n", -1, -1},
        ConfigCase{"EscapedNamesFound", "[MIDI PORTS]\nOUTPUT=\\esc\\Two\\nLines\nINPUT=\\esc\\CR at end\\r\n", 4, 3},
        ConfigCase{"EscapedNamesWithCrLf", "[MIDI PORTS]\r\nOUTPUT=\\esc\\Two\\nLines\r\nINPUT=\\esc\\CR at end\\r\r\n",
                   4, 3},
        ConfigCase{"RawCrInsideANameOfAnOldFile", "[MIDI PORTS]\nOUTPUT=Mid\rCR\nINPUT=VELA In\n", 5, 1},
        ConfigCase{"EscapedCrInsideAName", "[MIDI PORTS]\nOUTPUT=\\esc\\Mid\\rCR\nINPUT=VELA In\n", 5, 1},
        ConfigCase{"BackslashesArePlain", "[MIDI PORTS]\nOUTPUT=Back\\slash\nINPUT=Keys \n", 6, 2},
        ConfigCase{"PlainNameStartingWithTheMark", "[MIDI PORTS]\nOUTPUT=\\esc\\plain\nINPUT=Keys \n", 7, 2},
        ConfigCase{"TheValueAsItStandsWinsOverItsEscapedReading", "[MIDI PORTS]\nOUTPUT=Synth\nINPUT=\\esc\\Keys\\n\n",
                   3, 5},
        ConfigCase{"EscapedFormOfAPlainNameMatchesNothing", "[MIDI PORTS]\nOUTPUT=\\esc\\Synth\nINPUT=\\esc\\Keys \n",
                   -1, -1},
        ConfigCase{"UnknownEscapeMatchesNothing", "[MIDI PORTS]\nOUTPUT=\\esc\\Two\\tLines\nINPUT=VELA In\n", -1, 1},
        ConfigCase{"EscapeCutShortMatchesNothing", "[MIDI PORTS]\nOUTPUT=Synth\nINPUT=\\esc\\CR at end\\\n", 3, -1},
        ConfigCase{"MarkOnlyAtTheStart", "[MIDI PORTS]\nOUTPUT=x\\esc\\Two\\nLines\nINPUT=VELA In\n", -1, 1}),
    [](const auto& info) { return std::string(info.param.what); });

// Windows ends each line with CR LF. Reading back finds output 2, the later VELA Out, and input 2,
// Keys with its blank.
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
    // Only a blank followed by the decimal index at the very end is cut. A name that would become
    // empty is left whole.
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

namespace {

// Names a MIDI system may report, and a few no system would, to show that
// every byte a std::string can hold survives the file.
std::vector<std::string> trickyNames()
{
    // Names holding NUL are built with an explicit length, since a string literal would stop at
    // its first NUL.
    std::vector<std::string> names = {
        "VELA Out",
        "",
        " ",
        "Synth ",
        " leading blank",
        "Two\nLines",
        "\n",
        "\r",
        "\r\n",
        "\n\r",
        "ends in CR\r",
        "ends in LF\n",
        "Mid\rCR",
        "Back\\slash",
        "\\",
        "ends in backslash\\",
        "\\n literal",
        "\\esc\\",
        "\\esc\\plain",
        "\\esc\\with\nbreak",
        "\\\\esc\\\\",
        "tab\there",
        "\x01\x02\x1B\x7F",
        "[MIDI PORTS]",
        "OUTPUT=Synth",
        "=",
        "UTF-8 \xC3\xA9\xE2\x80\x94",
        "\xFF\xFE",
        std::string("NUL\0inside", 10),
        std::string("\0", 1),
        std::string("all\0\n\r\\", 7),
    };
    std::string everyByte;
    // Every byte from 1 to 255 goes into one name; byte 0 is covered by the NUL names above.
    for (int c = 1; c < 256; ++c)
        everyByte += static_cast<char>(c);
    names.push_back(everyByte);
    return names;
}

bool isPlain(const std::string& name)
{
    // Plain means no LF, CR or NUL. The three-character string is built with a length so the NUL
    // is part of the search set.
    return name.find_first_of(std::string("\n\r\0", 3)) == std::string::npos;
}

} // namespace

TEST(ConfigFile, AnyNameReadsBackToItsPortAmongTheOthers)
{
    // Every name with all the other tricky names offered as ports too, so a
    // name that reads back as another one is caught.
    const std::vector<std::string> names = trickyNames();
    // Every ordered pair is tried, including a name paired with itself. The empty name at index 1
    // must come back as 1 here, while EmptyValue above expects -1 when no empty port is offered.
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = 0; j < names.size(); ++j) {
            const std::string text = formatConfig(names[i], names[j]);
            // The whole list is offered for both outputs and inputs, so a name that reads back as
            // any other entry gives the wrong index.
            const PortChoice choice = parseConfig(text, names, names);
            EXPECT_EQ(choice.output, static_cast<int>(i)) << "output name " << i << ", file: " << text;
            EXPECT_EQ(choice.input, static_cast<int>(j)) << "input name " << j << ", file: " << text;
        }
    }
}

// The exact bytes below are the LF file of this platform (Windows writes CR
// LF, checked above); pipes, devices and permissions are POSIX matters.
#ifndef _WIN32
TEST(ConfigFile, APlainNameIsWrittenByteForByte)
{
    for (const std::string& name : trickyNames()) {
        const std::string text = formatConfig(name, "VELA In");
        // A plain name is written raw. Any other name must leave no CR or NUL anywhere in the
        // text.
        if (isPlain(name))
            EXPECT_EQ(text, "[MIDI PORTS]\nOUTPUT=" + name + "\nINPUT=VELA In\n");
        else
            EXPECT_EQ(text.find_first_of(std::string("\r\0", 2)), std::string::npos) << "written raw: " << name;
        // Always the three lines, each ended by LF.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << name;
        // Together with the count above, the text holds exactly three lines, so an LF inside a
        // name must have been escaped.
        EXPECT_EQ(text.back(), '\n');
    }
}

TEST(ConfigFile, ANameWithALineBreakIsWrittenEscaped)
{
    EXPECT_EQ(formatConfig("Two\nLines", std::string("a\\b\r\0", 5)),
              "[MIDI PORTS]\nOUTPUT=\\esc\\Two\\nLines\nINPUT=\\esc\\a\\\\b\\r\\0\n");
}

namespace {

struct ReadCase {
    const char* what;
    // Puts something at the path; returns what reading it must give.
    std::function<std::optional<std::string>(const std::filesystem::path&)> make;
};

// Letters a to z repeat, so a capped read equals bytesOfLength of the cap, as the huge-file case
// expects.
std::string bytesOfLength(std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

} // namespace

TEST(ConfigFile, ReadsOnlyARegularFile)
{
    const std::string kThreeLines = "[MIDI PORTS]\nOUTPUT=Synth\nINPUT=VELA In\n";
    const ReadCase cases[] = {
        {"a regular file",
         [&](const auto& path) {
             TempDir::write(path, kThreeLines);
             return std::optional<std::string>(kThreeLines);
         }},
        {"an empty file",
         [](const auto& path) {
             TempDir::write(path, std::string());
             return std::optional<std::string>("");
         }},
        {"a file just at the limit",
         [](const auto& path) {
             // A file of exactly the limit is returned whole; the next case shows that anything
             // longer is cut to its first kConfigReadLimit bytes.
             TempDir::write(path, bytesOfLength(kConfigReadLimit));
             return std::optional<std::string>(bytesOfLength(kConfigReadLimit));
         }},
        {"a huge file: only its start",
         [](const auto& path) {
             TempDir::write(path, bytesOfLength(3 * kConfigReadLimit + 5));
             return std::optional<std::string>(bytesOfLength(kConfigReadLimit));
         }},
        {"every byte value",
         [](const auto& path) {
             std::string text;
             for (int c = 0; c < 256; ++c)
                 text += static_cast<char>(c);
             TempDir::write(path, text);
             return std::optional<std::string>(text);
         }},
        {"a link to a regular file",
         [&](const auto& path) {
             TempDir::write(path.parent_path() / "real.ini", kThreeLines);
             // The relative target resolves in the link's own folder, next to real.ini.
             std::filesystem::create_symlink("real.ini", path);
             return std::optional<std::string>(kThreeLines);
         }},
        {"missing", [](const auto&) { return std::optional<std::string>(); }},
        {"a folder",
         [](const auto& path) {
             std::filesystem::create_directory(path);
             return std::optional<std::string>();
         }},
        {"a link to a device",
         [](const auto& path) {
             // A link that resolves to a character device is refused, though a link to a regular
             // file is followed.
             std::filesystem::create_symlink("/dev/zero", path);
             return std::optional<std::string>();
         }},
        {"a dangling link",
         [](const auto& path) {
             std::filesystem::create_symlink("gone.ini", path);
             return std::optional<std::string>();
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case, so each make finds nothing at the path.
        TempDir dir;
        const auto path = dir.path() / "Config.ini";
        const std::optional<std::string> expected = c.make(path);
        // nullopt stands for a refusal, and an empty string for an empty file that was read.
        EXPECT_EQ(readConfigText(path), expected);
    }
}

TEST(ConfigFile, AFifoInPlaceOfTheFileIsRefusedWithoutWaiting)
{
    TempDir dir;
    const auto path = dir.path() / "Config.ini";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);

    // Should the reader wait for a writer, this one comes after a while and
    // writes a config, so the test fails instead of hanging.
    std::atomic<bool> returned{false};
    // The rescuer waits up to two seconds, then keeps opening the FIFO for writing. Without a
    // reader, a non-blocking write open fails, so it can write only if the reader is still blocked
    // there.
    std::thread rescuer([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!returned && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!returned) {
            const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                const char text[] = "[MIDI PORTS]\nOUTPUT=Synth\nINPUT=VELA In\n";
                [[maybe_unused]] const auto written = ::write(writer, text, sizeof text - 1);
                ::close(writer);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const std::optional<std::string> text = readConfigText(path);
    // Set right after the call returns, so the rescuer's loops end and join below can finish.
    returned = true;
    const auto waited = std::chrono::steady_clock::now() - start;
    rescuer.join();

    EXPECT_FALSE(text.has_value());
    // One second is half the rescuer's delay, so a refusal that came only after its write would
    // fail here as well as above.
    EXPECT_LT(waited, std::chrono::seconds(1));
}

TEST(ConfigFile, AnUnreadableFileGivesNothing)
{
    // Root bypasses file permissions, so the refusal cannot be observed.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    TempDir dir;
    const auto path = dir.path() / "Config.ini";
    TempDir::write(path, std::string("[MIDI PORTS]\n"));
    // With no permissions the file still exists and is regular, so only the open itself can fail.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_FALSE(readConfigText(path).has_value());
}
#endif
