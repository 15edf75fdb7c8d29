/*
 * Tests how SysEx bank and preset files are built and read. bankFile and presetFile produce bytes,
 * readSyxFile reads a path into a SyxFile holding bytes and a status, and classifySyx judges a
 * buffer directly. The classify cases start from a valid bank file, cut or pad it to a size and
 * patch single bytes, so each case isolates one check.
 */
#include "files/SyxFormat.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vela;
using Status = SyxFile::Status;

namespace {

PresetBank distinctBank()
{
    PresetBank bank;
    for (int slot = 0; slot < PresetBank::kSlots; ++slot) {
        Preset record;
        for (std::size_t i = 0; i < Preset::kLength; ++i)
            record[i] = static_cast<std::uint8_t>((slot * 7 + i) & 0x7F);
        bank.store(slot, record);
    }
    return bank;
}

} // namespace

TEST(SyxFormat, BankFileIsThirtyTwoDumpsBackToBack)
{
    const PresetBank bank = distinctBank();
    const auto bytes = bankFile(bank);
    ASSERT_EQ(bytes.size(), 2240u);
    for (int n = 0; n < 32; ++n) {
        // Each dump is 70 bytes, and 32 × 70 = 2240.
        const std::size_t at = 70 * static_cast<std::size_t>(n);
        EXPECT_EQ(bytes[at + 0], 0xF0);
        EXPECT_EQ(bytes[at + 1], 0x08);
        EXPECT_EQ(bytes[at + 2], 0x45);
        EXPECT_EQ(bytes[at + 3], 0x1A);
        // The slot number sits at offset 4, the record starts at offset 5 and the closing F7 is at
        // 69.
        EXPECT_EQ(bytes[at + 4], n);
        EXPECT_TRUE(std::equal(bank.record(n).bytes.begin(), bank.record(n).bytes.end(), bytes.begin() + at + 5));
        EXPECT_EQ(bytes[at + 69], 0xF7);
    }
}

TEST(SyxFormat, BankFileReadsBackByteForByte)
{
    TempDir dir;
    const auto path = dir.path() / "bank.syx";
    const auto bytes = bankFile(distinctBank());
    dir.write(path, bytes);

    const SyxFile file = readSyxFile(path);
    EXPECT_EQ(file.status, Status::Bank);
    EXPECT_EQ(file.bytes, bytes);
}

TEST(SyxFormat, PresetFileCarriesItsSlotNumber)
{
    const auto bytes = presetFile(7, Preset::initial());
    ASSERT_EQ(bytes.size(), 70u);
    EXPECT_EQ(bytes[4], 0x07);
    EXPECT_EQ(classifySyx(bytes.data(), bytes.size(), bytes.size()), Status::SinglePreset);
}

struct ClassifyCase {
    const char* what;
    std::size_t size;
    std::vector<std::pair<std::size_t, std::uint8_t>> patches; // applied to a valid file of that size
    Status expected;
};
inline void PrintTo(const ClassifyCase& c, std::ostream* out)
{
    *out << c.what;
}

class SyxClassify : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(SyxClassify, AppliesTheChecksInOrder)
{
    const ClassifyCase& c = GetParam();
    std::vector<std::uint8_t> bytes = bankFile(distinctBank());
    // resize cuts the bank file short or pads it with zero bytes, so only the size and the patched
    // bytes differ from a valid file.
    bytes.resize(c.size, 0x00);
    for (const auto& [offset, value] : c.patches)
        bytes[offset] = value;

    TempDir dir;
    const auto path = dir.path() / "case.syx";
    dir.write(path, bytes);
    EXPECT_EQ(readSyxFile(path).status, c.expected);
}

// A file not starting with F0 is NotSysEx at any size, while 71 bytes starting with F0 are
// NotValid, so the first byte is judged before the size. Offset 281 is byte 1 of the fifth dump (4
// × 70 + 1), and changing it still gives Bank.
INSTANTIATE_TEST_SUITE_P(Cases, SyxClassify,
                         ::testing::Values(ClassifyCase{"Empty", 0, {}, Status::NotSysEx},
                                           ClassifyCase{"BankStartingF1", 2240, {{0, 0xF1}}, Status::NotSysEx},
                                           ClassifyCase{"OddSizeWithoutF0", 71, {{0, 0x41}}, Status::NotSysEx},
                                           ClassifyCase{"PresetRequestSaved", 70, {{3, 0x2B}}, Status::WrongFormat},
                                           ClassifyCase{"OtherMaker", 70, {{1, 0x09}}, Status::WrongFormat},
                                           ClassifyCase{"WrongDevice", 70, {{2, 0x46}}, Status::WrongFormat},
                                           ClassifyCase{"SeventyOne", 71, {}, Status::NotValid},
                                           ClassifyCase{"BankOneShort", 2239, {}, Status::NotValid},
                                           ClassifyCase{"BankOneLonger", 2241, {}, Status::NotValid},
                                           ClassifyCase{"SingleByteF0", 1, {}, Status::NotValid},
                                           ClassifyCase{"Single", 70, {}, Status::SinglePreset},
                                           ClassifyCase{"BankWithForeignSlice", 2240, {{281, 0x09}}, Status::Bank}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(SyxFormat, MissingFileAndFolderCannotBeOpened)
{
    TempDir dir;
    EXPECT_EQ(readSyxFile(dir.path() / "absent.syx").status, Status::CannotOpen);
    // A folder path fails the same way as a missing file.
    EXPECT_EQ(readSyxFile(dir.path()).status, Status::CannotOpen);
}

TEST(SyxFormat, HugeSparseFileIsRefusedAfterOneByte)
{
    TempDir dir;
    const auto path = dir.path() / "huge.syx";
    {
        std::ofstream out(path, std::ios::binary);
        out.put(static_cast<char>(0xF0));
    }
    // Only the first byte is written; the rest reads as zeros without taking disk space, and the
    // result must be NotValid with no bytes kept.
    std::filesystem::resize_file(path, std::uintmax_t{4} << 30); // 4 GiB, sparse
    const SyxFile file = readSyxFile(path);
    EXPECT_EQ(file.status, Status::NotValid);
    EXPECT_TRUE(file.bytes.empty());
}
