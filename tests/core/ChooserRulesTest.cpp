/*
 * Pins the file-chooser helpers: the two forms of the filter string, when .syx is added to a save
 * path, and the names suggested for a preset or a bank.
 */
#include "files/ChooserRules.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vela;

namespace {

// Starts from the initial record, zeroes all twelve name bytes, then copies at most twelve
// characters. A shorter name therefore ends at a zero byte.
Preset Named(const char* name)
{
    Preset record = Preset::initial();
    for (std::size_t i = 0; i < Preset::kNameLength; ++i)
        record[Preset::kName + i] = 0;
    std::memcpy(&record[Preset::kName], name, std::min(std::strlen(name), Preset::kNameLength));
    return record;
}

} // namespace

TEST(ChooserRules, TheFilterKeepsItsVisibleTextsEverywhere)
{
    EXPECT_EQ(chooserFilter(false), "System Exclusive (*.SYX)|*.syx|All files (*.*)|*.*");
    // With true, all eight case spellings of syx are listed, and the all-files pattern is *
    // instead of *.*.
    EXPECT_EQ(chooserFilter(true), "System Exclusive (*.SYX)|*.syx;*.syX;*.sYx;*.sYX;*.Syx;*.SyX;*.SYx;*.SYX|"
                                   "All files (*.*)|*");
}

TEST(ChooserRules, ASaveWithoutAnExtensionGetsSyx)
{
    EXPECT_EQ(withSyxExtension("/home/me/bank"), "/home/me/bank.syx");
    EXPECT_EQ(withSyxExtension("bank"), "bank.syx");
    // Neither the dot of a hidden name nor a dot in a folder name counts as an extension.
    EXPECT_EQ(withSyxExtension("/home/me/.hidden"), "/home/me/.hidden.syx");
    EXPECT_EQ(withSyxExtension("/home/my.folder/bank"), "/home/my.folder/bank.syx");
    EXPECT_EQ(withSyxExtension("C:\\My.Files\\bank"), "C:\\My.Files\\bank.syx");
}

TEST(ChooserRules, ANameWithAnExtensionKeepsIt)
{
    EXPECT_EQ(withSyxExtension("/home/me/bank.syx"), "/home/me/bank.syx");
    EXPECT_EQ(withSyxExtension("/home/me/bank.SYX"), "/home/me/bank.SYX");
    EXPECT_EQ(withSyxExtension("/home/me/bank.mid"), "/home/me/bank.mid");
}

TEST(ChooserRules, APresetIsSuggestedByItsTrimmedName)
{
    EXPECT_EQ(suggestedPresetName(3, Named("Church Pipe ")), "Church Pipe.syx");
    EXPECT_EQ(suggestedPresetName(3, Named("  Lead")), "Lead.syx");
    EXPECT_EQ(suggestedPresetName(0, Named("A/B:C*D?")), "A_B_C_D_.syx");
    // The two bytes before x become underscores, like the reserved path characters above.
    EXPECT_EQ(suggestedPresetName(0, Named("\x81\x01x")), "__x.syx");
}

TEST(ChooserRules, APresetWithoutANameIsSuggestedByItsSlot)
{
    EXPECT_EQ(suggestedPresetName(7, Named("")), "VELA preset 7.syx");
    // An all-blank name trims to nothing, so the slot number is used instead.
    EXPECT_EQ(suggestedPresetName(12, Named("     ")), "VELA preset 12.syx");
}

TEST(ChooserRules, ABankIsSuggestedWithTheDate)
{
    EXPECT_EQ(suggestedBankName(2026, 12, 16), "VELA bank 2026-12-16.syx");
    EXPECT_EQ(suggestedBankName(2027, 1, 5), "VELA bank 2027-01-05.syx");
}
