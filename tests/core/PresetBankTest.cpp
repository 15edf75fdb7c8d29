/*
 * Checks PresetBank's store rule, its list lines and trimTrailingSpace. Each stored preset carries
 * a marker byte at Preset::kReserved, so a test can tell afterwards which store put which preset
 * in which slot and that no other slot was touched. The cases pin down one rule: a number below
 * count replaces that slot, and any other number appends at slot count while fewer than 32 are
 * held. A full bank refuses an append and changes nothing.
 */
#include "model/PresetBank.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vela;

namespace {

Preset named(const char* name, std::uint8_t marker = 0)
{
    Preset preset;
    // Copies at most kNameLength bytes of the name and no terminator; the rest of the record stays
    // as a default-constructed Preset leaves it.
    std::memcpy(preset.bytes.data(), name, std::min<std::size_t>(std::strlen(name), Preset::kNameLength));
    preset[Preset::kReserved] = marker;
    return preset;
}

PresetBank bankOf(int count)
{
    PresetBank bank;
    for (int i = 0; i < count; ++i)
        bank.store(i, named("PRESET", static_cast<std::uint8_t>(i + 1)));
    return bank;
}

} // namespace

struct StoreCase {
    const char* what;
    int countBefore;
    int number;
    int expectedSlot;
    bool expectedAppend;
    int expectedCount;
};
// Lets gtest print a case by its description in failure output.
inline void PrintTo(const StoreCase& c, std::ostream* out)
{
    *out << c.what;
}

class PresetBankStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(PresetBankStore, FollowsTheStoreRule)
{
    const StoreCase& c = GetParam();
    PresetBank bank = bankOf(c.countBefore);
    const Preset record = named("NEW ONE", 0x55);

    const auto result = bank.store(c.number, record);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->slot, c.expectedSlot);
    EXPECT_EQ(result->appended, c.expectedAppend);
    EXPECT_EQ(bank.count(), c.expectedCount);
    EXPECT_EQ(bank.record(c.expectedSlot), record);
    for (int slot = 0; slot < bank.count(); ++slot) {
        if (slot != c.expectedSlot) {
            EXPECT_EQ(bank.record(slot)[Preset::kReserved], slot + 1) << "slot " << slot << " was disturbed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PresetBankStore,
                         ::testing::Values(StoreCase{"into empty bank", 0, 5, 0, true, 1},
                                           StoreCase{"replaces below count", 10, 3, 3, false, 10},
                                           StoreCase{"number at count appends", 10, 10, 10, true, 11},
                                           StoreCase{"number above count appends", 10, 12, 10, true, 11},
                                           StoreCase{"number 32 appends", 4, 32, 4, true, 5},
                                           StoreCase{"slot 31 fills the bank", 31, 31, 31, true, 32},
                                           StoreCase{"full bank replaces slot 31", 32, 31, 31, false, 32},
                                           StoreCase{"full bank replaces slot 0", 32, 0, 0, false, 32}),
                         [](const auto& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so every other character becomes an underscore.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(PresetBank, FullBankHasNoSlotForAnAppend)
{
    PresetBank bank = bankOf(32);
    const auto before = bank.records();

    EXPECT_FALSE(bank.store(32, named("EXTRA")).has_value());
    // On a full bank any number at or above the count, here 32 or 200, finds no slot, and the
    // records stay as they were.
    EXPECT_FALSE(bank.store(200, named("EXTRA")).has_value());

    EXPECT_EQ(bank.count(), 32);
    EXPECT_EQ(bank.records(), before);
}

TEST(PresetBank, ClearZeroesEveryByte)
{
    PresetBank bank = bankOf(20);
    bank.clear();
    EXPECT_EQ(bank.count(), 0);
    for (const Preset& record : bank.records())
        EXPECT_EQ(record, Preset{});
}

TEST(PresetBank, DescendingDumpsKeepOnlySixteen)
{
    // Dumps for slots 31 down to 16 are appended as lines 0 to 15; from then
    // on each number is below count and replaces its own line.
    PresetBank bank;
    for (int number = 31; number >= 0; --number)
        bank.store(number, named("P", static_cast<std::uint8_t>(number)));
    ASSERT_EQ(bank.count(), 16);
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ(bank.record(slot)[Preset::kReserved], slot);
}

struct NameCase {
    const char* bytes; // exactly 12 name bytes
    const char* line;
};

TEST(PresetBank, ListLineIsTheNameUpToTheFirstZeroByte)
{
    const NameCase cases[] = {
        {"Init Preset ", "Init Preset "}, {"ABC         ", "ABC         "}, {"AB\0\0\0\0\0\0\0\0\0\0", "AB"},
        {"\0\0\0\0\0\0\0\0\0\0\0\0", ""}, {"Full Name 12", "Full Name 12"},
    };
    PresetBank bank;
    for (const NameCase& c : cases) {
        Preset record;
        std::memcpy(record.bytes.data(), c.bytes, Preset::kNameLength);
        // Storing at the current count always appends, so each case lands in a fresh slot.
        const auto result = bank.store(bank.count(), record);
        ASSERT_TRUE(result);
        // The line stops at the first zero byte but keeps trailing blanks, as ABC followed by nine
        // spaces shows.
        EXPECT_EQ(bank.listLine(result->slot), c.line);
    }
    EXPECT_EQ(bank.count(), 5) << "a preset with an empty name still counts";
}

TEST(Preset, TrimTrailingSpaceRemovesBlanksTabsAndLineBreaks)
{
    // Only the end is trimmed: leading blanks stay, and an all-blank or empty string gives an
    // empty one.
    EXPECT_EQ(trimTrailingSpace("ABC         "), "ABC");
    EXPECT_EQ(trimTrailingSpace("Lead \t\r\n "), "Lead");
    EXPECT_EQ(trimTrailingSpace("  Pad"), "  Pad");
    EXPECT_EQ(trimTrailingSpace("            "), "");
    EXPECT_EQ(trimTrailingSpace(""), "");
}
