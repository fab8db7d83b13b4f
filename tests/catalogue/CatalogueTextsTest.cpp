// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "catalogue/FunctionTable.h"
#include "text/Text.h"

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The names are the keys of the stored choice, which the settings file compares without regard
// to case: in every language and for every instrument they must be distinct, and usable as keys.
TEST(CatalogueTexts, NamesAreDistinctKeysInEveryLanguage) {
    for (int country : {1, 49}) {
        Text::FreeResources();
        Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/TRVL", country);
        for (RowCondition connected :
             {RowCondition::Lumetta, RowCondition::Orb, RowCondition::NeitherLumettaNorOrb}) {
            std::set<std::string> keys;
            for (const FunctionRow& row : FunctionRows()) {
                if (row.only != RowCondition::Always && row.only != connected)
                    continue;
                const std::string name = RowName(row);
                EXPECT_FALSE(name.empty() || name.front() == ' ' || name.back() == ' ' ||
                             name.front() == '[' || name.find('=') != std::string::npos)
                    << country << ": '" << name << "'";
                EXPECT_TRUE(keys.insert(Lower(name)).second) << country << ": " << name;
            }
        }
    }
    Text::FreeResources();
}

} // namespace
