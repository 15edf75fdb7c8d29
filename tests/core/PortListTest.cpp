/*
 * Drives followPorts, which takes the old port names with the checked index, the fresh names and a
 * limit. It returns the names to offer, the index to check, whether the offer changed and whether
 * the checked port vanished. The cases cover an unchanged list, a port found again by name at a
 * new place, duplicate names, a lost port, an empty list, no earlier choice and names past the
 * limit.
 */
#include "device/PortList.h"

#include <gtest/gtest.h>

using vela::followPorts;
using Names = std::vector<std::string>;

TEST(PortList, AnUnchangedListKeepsItsChoiceAndSaysSo)
{
    const auto update = followPorts({"A", "B", "C"}, 1, {"A", "B", "C"}, 100);
    EXPECT_EQ(update.names, (Names{"A", "B", "C"}));
    EXPECT_EQ(update.checked, 1);
    EXPECT_FALSE(update.changed);
    EXPECT_FALSE(update.checkedGone);
}

TEST(PortList, TheCheckedPortIsFollowedByNameWhenOthersComeAndGo)
{
    auto update = followPorts({"A", "B", "C"}, 2, {"C", "D"}, 100);
    EXPECT_EQ(update.names, (Names{"C", "D"}));
    // C was at index 2 and sits at index 0 in the new list, so the check moves with the name.
    EXPECT_EQ(update.checked, 0);
    EXPECT_TRUE(update.changed);
    EXPECT_FALSE(update.checkedGone);

    update = followPorts({"A"}, 0, {"New", "A"}, 100);
    EXPECT_EQ(update.checked, 1);
}

TEST(PortList, OfSeveralOfTheSameNameThePositionIsKeptWhileItHoldsTheName)
{
    EXPECT_EQ(followPorts({"X", "X"}, 1, {"X", "X", "Y"}, 100).checked, 1);
    // The old check is the X at index 1, but index 1 of the new list holds Z, so the first X, at
    // index 0, is taken.
    EXPECT_EQ(followPorts({"Y", "X"}, 1, {"X", "Z", "X"}, 100).checked, 0);
}

TEST(PortList, AGonePortLeavesTheFirstCheckedAndIsReported)
{
    const auto update = followPorts({"A", "B"}, 1, {"A", "C"}, 100);
    EXPECT_EQ(update.checked, 0);
    EXPECT_TRUE(update.checkedGone);
}

TEST(PortList, NoPortsLeftChecksNothing)
{
    const auto update = followPorts({"A"}, 0, {}, 100);
    EXPECT_TRUE(update.names.empty());
    // With no port left, -1 stands for nothing checked.
    EXPECT_EQ(update.checked, -1);
    EXPECT_TRUE(update.checkedGone);
}

TEST(PortList, WithoutAnEarlierChoiceTheFirstPortIsChecked)
{
    auto update = followPorts({}, -1, {"A", "B"}, 100);
    EXPECT_EQ(update.checked, 0);
    EXPECT_FALSE(update.checkedGone);
    EXPECT_TRUE(update.changed);
    // A position beyond the old list is no choice either.
    update = followPorts({"A"}, 5, {"B"}, 100);
    EXPECT_EQ(update.checked, 0);
    EXPECT_FALSE(update.checkedGone);
}

TEST(PortList, OnlyTheFirstPortsUpToTheLimitAreOffered)
{
    Names many;
    for (int i = 0; i < 150; ++i)
        many.push_back("P" + std::to_string(i));
    auto update = followPorts({}, -1, many, 100);
    ASSERT_EQ(update.names.size(), 100u);
    EXPECT_EQ(update.names.back(), "P99");

    // The checked port beyond the limit is as good as gone.
    update = followPorts({"P120"}, 0, many, 100);
    EXPECT_TRUE(update.checkedGone);
    // Of the 150 names only P0 to P99 are kept, so P120 is not found and the first port is
    // checked.
    EXPECT_EQ(update.checked, 0);

    // Ports beyond the limit coming or going change nothing offered.
    Names fewer = update.names;
    // fewer already holds the first 100 names, equal to what the 150 are cut down to, so the offer
    // counts as unchanged.
    update = followPorts(fewer, 3, many, 100);
    EXPECT_FALSE(update.changed);
    EXPECT_EQ(update.checked, 3);
}
