// Every seed and every past finding of the fuzzers, run again on each build.
// A target that finds a broken rule aborts, which fails this test.
#include "FuzzTargets.h"
#include "../rig/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

struct Target {
    const char* folder;
    int (*run)(const std::uint8_t*, std::size_t);
};

const Target kTargets[] = {
    {"messages", &vela::fuzz::FuzzMessages},
    {"syx", &vela::fuzz::FuzzSyxFile},
    {"config", &vela::fuzz::FuzzConfig},
};

} // namespace

TEST(FuzzReplay, SeedsAndFindingsStillPass)
{
    const std::filesystem::path root = VELA_FUZZ_CORPUS_DIR;
    int replayed = 0;
    for (const Target& target : kTargets) {
        for (const char* kind : {"corpus", "regressions"}) {
            const auto folder = root / kind / target.folder;
            if (!std::filesystem::is_directory(folder))
                continue;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (entry.path().filename().string().front() == '.')
                    continue;
                SCOPED_TRACE(entry.path().string());
                const auto bytes = rig::readBytes(entry.path());
                EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
                ++replayed;
            }
        }
    }
    EXPECT_GE(replayed, 9) << "the seed corpus is missing";
}

TEST(FuzzReplay, EveryLengthOfEveryKindOfFile)
{
    // Files of every size up to one past a bank, with and without F0 first.
    std::vector<std::uint8_t> bytes(2241, 0x1A);
    for (std::uint8_t first : {std::uint8_t{0xF0}, std::uint8_t{0x00}}) {
        bytes[0] = first;
        for (std::size_t size = 0; size <= bytes.size(); ++size)
            ASSERT_EQ(vela::fuzz::FuzzSyxFile(bytes.data(), size), 0) << size;
    }
}
