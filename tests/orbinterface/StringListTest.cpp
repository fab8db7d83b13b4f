// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbinterface/OrbInterface.h"

#include <gtest/gtest.h>

#include <string>

// Tests a string list whose capacity is fixed when it is built: filling it, reading at the end,
// replacing entries, copying and assigning. AddString returns the count after the call, so a full
// list answers with its unchanged count, and an index equal to the count gives a null pointer.
TEST(OrbInterfaceString, DefaultCapacityIsTwentyAndAFullListStaysUnchanged) {
    OrbInterfaceString list;
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(list.AddString(std::to_string(i).c_str()), static_cast<unsigned long>(i));
    EXPECT_EQ(list.AddString("21"), 20ul);
    EXPECT_EQ(list.GetCount(), 20);
    EXPECT_STREQ(list[19], "20");
    EXPECT_EQ(list[20], nullptr);

    // With a capacity of zero or below the list takes nothing, so AddString keeps returning 0.
    OrbInterfaceString empty(0);
    EXPECT_EQ(empty.AddString("x"), 0ul);
    OrbInterfaceString negative(-3);
    EXPECT_EQ(negative.AddString("x"), 0ul);
}

TEST(OrbInterfaceString, IndexAtCountIsNullAndReplaceChecksTheIndex) {
    OrbInterfaceString list(6);
    list.AddString("No");
    // A null pointer is stored as an empty string and counts as an entry, unlike index 2, which
    // reads as null.
    list.AddString(nullptr);
    EXPECT_EQ(list[2], nullptr);
    EXPECT_STREQ(list[1], "");

    EXPECT_EQ(list.ReplaceString(0, "UVCut"), 6);
    EXPECT_STREQ(list[0], "UVCut");
    EXPECT_EQ(list.ReplaceString(2, "late"), 0);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list[2], nullptr);
}

TEST(OrbInterfaceString, CopiesAreDeepAndIndependent) {
    OrbInterfaceString source(3);
    source.AddString("D65");
    source.AddString("TwoDegree");
    {
        OrbInterfaceString copy(source);
        EXPECT_EQ(copy.GetCount(), 2);
        EXPECT_STREQ(copy[1], "TwoDegree");
        // Compares the two addresses, not the texts: equal strings must sit in separate storage.
        EXPECT_NE(copy[1], source[1]);
        copy.ReplaceString(1, "TenDegree");
        copy.AddString("DIN");
        EXPECT_EQ(copy.AddString("full"), 3ul); // same capacity as the source
        EXPECT_STREQ(source[1], "TwoDegree");
    }
    EXPECT_STREQ(source[0], "D65");

    OrbInterfaceString assigned(1);
    assigned.AddString("old");
    assigned = source;
    EXPECT_EQ(assigned.GetCount(), 2);
    EXPECT_STREQ(assigned[0], "D65");
    // Assignment also brought the source's capacity of 3; the former capacity of 1 would have
    // refused this third string.
    EXPECT_EQ(assigned.AddString("x"), 3ul);

    OrbInterfaceString& self = assigned;
    assigned = self;
    EXPECT_STREQ(assigned[2], "x");
}
