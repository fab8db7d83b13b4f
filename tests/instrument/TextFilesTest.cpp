// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument side's language files: every group it looks up, fully populated, in each
// language.

#include <gtest/gtest.h>

#include "instrument/TextGroups.h"
#include "platform/Responder.h"
#include "text/Text.h"

namespace {

// The counts must match exactly, so adding an entry to a language file means changing its number
// here as well.
TEST(InstrumentTexts, EveryLanguageHoldsEveryGroupInFull) {
    struct Group {
        const char* name;
        unsigned long entries;
    };
    const Group groups[] = {{TextGroup::DeviceTexts, 1},        {TextGroup::ProtocolMessages, 1},
                            {TextGroup::InstrumentErrors, 127}, {TextGroup::TableMessages, 2},
                            {TextGroup::TableErrors, 128},      {TextGroup::LibMessages, 3}};
    // Language 49 has to come last, because the check after the loop reads the texts that this
    // loop leaves loaded.
    for (int language : {1, 49}) {
        // A new responder per pass ties a message box to the language that raised it.
        ScriptedResponder responder;
        Text::FreeResources();
        Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/Device", language);
        Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/TRXLib", language);
        EXPECT_TRUE(responder.Boxes().empty()) << language;
        for (const Group& group : groups) {
            unsigned number = Text::GetGroupNr(group.name);
            // Ends the test on a missing group, since the number is used for the lookups below.
            ASSERT_NE(number, Text::NoGroup) << group.name << " " << language;
            EXPECT_EQ(Text::GetEntryCount(number), group.entries) << group.name << " " << language;
            for (unsigned long i = 0; i < group.entries; ++i)
                EXPECT_FALSE(Text::GetText(number, i).empty()) << group.name << " " << i;
        }
    }
    // The sharp s is expected as the single byte DF, as in Latin-1, and not as a two-byte UTF-8
    // sequence.
    EXPECT_EQ(TextSegment(TextGroup::InstrumentErrors)[5], "Wei\xDF"
                                                           "kalibrierung fehlgeschlagen");
    Text::FreeResources();
}

} // namespace
