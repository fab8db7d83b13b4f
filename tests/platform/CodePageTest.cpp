// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CodePage.h"
#include "platform/TextControls.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Checks that text controls turn bytes of the current code page into Unicode for display and give
// the same bytes back when read. Each row sets a code page, then sends its text through a label, a
// line edit and CodePageToUtf8.
struct Case {
    int codePage;
    const char* bytes;
    const char* utf8;
};

// Texts reach the toolkit decoded with the language's code page and come back encoded with it.
TEST(CodePage, ControlsDecodeAndEncodeWithTheCurrentCodePage) {
    for (const Case& c :
         {Case{1252, "Beobachter 10\xB0 \x80", "Beobachter 10° €"},
          Case{932, "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e", "ＭＳ ゴシック"},
          Case{950, "\xb2\xd3\xa9\xfa\xc5\xe9", "細明體"}, Case{1250, "\x8a\x9a", "Šš"}}) {
        SetCodePage(c.codePage);
        FixedText label(nullptr, c.bytes);
        EXPECT_EQ(static_cast<QLabel*>(label.Widget())->text(), QString::fromUtf8(c.utf8))
            << c.codePage;
        EXPECT_EQ(label.GetText(), c.bytes);
        Edit edit(nullptr);
        // Filling the widget directly with Unicode bypasses the decoding, so this part exercises
        // the encoding alone.
        static_cast<QLineEdit*>(edit.Widget())->setText(QString::fromUtf8(c.utf8));
        EXPECT_EQ(edit.GetText(), c.bytes) << c.codePage;
        EXPECT_EQ(CodePageToUtf8(c.bytes), c.utf8);
    }
    // The code page outlives the test, so 1252 is set again for whatever runs next in this
    // process.
    SetCodePage(1252);
}

} // namespace
