// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Resources.h"
#include "platform/VirtualDevice.h"
#include "text/Text.h"
#include "ui/KVBitmapButtonBar.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>

namespace {

// Checks the button bar in its two forms, a gapless row or column in a window and a stack at the
// top right of a dialog, and the standard buttons that a bar makes from a kind number. The fixture
// loads the English texts and the staged images before each test, because labels and pictures come
// from them. Drawing is checked by comparing the pixels of two button faces, one with the feature
// and one without it.
Bitmap Square(int side, Color color) {
    VirtualDevice device(side, side, {255, 255, 255});
    // A border of two pixels stays white, so a side of 64 gives a coloured square of 60 by 60.
    for (int y = 2; y < side - 2; ++y)
        for (int x = 2; x < side - 2; ++x)
            device.DrawPixel(x, y, color);
    return device.GetBitmap();
}

class ButtonBar : public testing::Test {
protected:
    void SetUp() override {
        SetResourceFolder(TARVOLIN_STAGE_DIR "/bin");
        Text::LoadText(TARVOLIN_SOURCE_DIR "/lng/KORVAT1.lng");
        // The width of 600 is what the stacking test counts its x positions from.
        dialog.SetSizePixel(600, 400);
    }
    void TearDown() override { Text::FreeResources(); }

    ModalDialog dialog{nullptr};
};

TEST_F(ButtonBar, WindowFormRunsFromTheOriginWithoutGaps) {
    struct Case {
        bool leftToRight;
        Point second;
        Point third;
    };
    // The step is the button's size with no gap: 10, 10 + 90 = 100 and 100 + 90 = 190, along x for
    // a row and along y for a column.
    for (const Case& c : {Case{true, {100, 10}, {190, 10}}, Case{false, {10, 100}, {10, 190}}}) {
        WorkWindow window;
        KVBitmapButtonBar bar(&window, {10, 10}, {90, 90}, c.leftToRight);
        for (int i = 0; i < 3; ++i)
            bar.AddButton([] {}, Square(64, {0, 128, 0}));
        ASSERT_EQ(bar.GetButtonCount(), 3u);
        EXPECT_EQ(bar.GetButton(0)->GetX(), 10);
        EXPECT_EQ(bar.GetButton(0)->GetY(), 10);
        EXPECT_EQ(bar.GetButton(1)->GetX(), c.second.x);
        EXPECT_EQ(bar.GetButton(1)->GetY(), c.second.y);
        EXPECT_EQ(bar.GetButton(2)->GetX(), c.third.x);
        EXPECT_EQ(bar.GetButton(2)->GetY(), c.third.y);
        EXPECT_EQ(bar.GetButton(2)->GetWidth(), 90);
        EXPECT_EQ(bar.GetButton(2)->GetHeight(), 90);
    }
}

TEST_F(ButtonBar, DialogFormStacksAtTheTopRightByItsSizeClass) {
    struct Case {
        int sizeClass;
        int width;
    };
    for (const Case& c : {Case{0, 120}, Case{1, 145}, Case{2, 195}}) {
        KVBitmapButtonBar bar(&dialog, c.sizeClass);
        bar.AddStandardButton(StandardButton::Confirm, [] {});
        bar.AddStandardButton(StandardButton::Cancel, [] {});
        bar.AddTextButton([] {}, Bitmap(), "Third");
        // The stack keeps 30 pixels free at the right, so size class 1 gives 600 - 145 - 30 = 425.
        const int x = 600 - c.width - 30;
        for (int i = 0; i < 3; ++i) {
            KVBitmapButton* button = bar.GetButton(i);
            EXPECT_EQ(button->GetX(), x) << "class " << c.sizeClass;
            // The step of 33 is the height of 30 and a gap of 3, which gives 10, 43 and 76.
            EXPECT_EQ(button->GetY(), 10 + i * 33) << "class " << c.sizeClass;
            EXPECT_EQ(button->GetWidth(), c.width);
            EXPECT_EQ(button->GetHeight(), 30);
        }
    }
}

TEST_F(ButtonBar, StandardKindsTakeTheirLabelImageAndDefaultStyle) {
    struct Case {
        unsigned long kind;
        const char* label;
        bool hasImage;
    };
    // Each kind is a single bit, from 0x1 to 0x200000. Only 0x10000 has no image, so its face must
    // match the blank one in the columns scanned below.
    const Case cases[] = {
        {0x1, "~Close", true},         {0x2, "~Open", true},       {0x4, "~Cancel", true},
        {0x8, "~Import", true},        {0x10, "E~xport", true},    {0x20, "~Print", true},
        {0x40, "~Delete", true},       {0x80, "~Info", true},      {0x100, "~New", true},
        {0x200, "~Edit", true},        {0x400, "~Search", true},   {0x800, "~OK", true},
        {0x1000, "~OK", true},         {0x2000, "~Open", true},    {0x4000, "~Message", true},
        {0x8000, "Co~nnect", true},    {0x10000, "~Details", false},
        {0x20000, "Select ~all", true}, {0x40000, "Se~tup", true},  {0x80000, "~Next", true},
        {0x100000, "Calc~ulate", true}, {0x200000, "~Recalculate", true},
    };
    // Has the same size class as the bars in the loop, so that the faces can be compared pixel by
    // pixel. With neither label nor image, its button shows the bare background.
    KVBitmapButtonBar labelOnly(&dialog, 1);
    KVBitmapButton* blank = labelOnly.AddTextButton([] {}, Bitmap(), "");
    VirtualDevice blankFace(blank->GetEnabledImage());

    for (const Case& c : cases) {
        KVBitmapButtonBar bar(&dialog, 1);
        int clicks = 0;
        KVBitmapButton* button = bar.AddStandardButton(c.kind, [&clicks] { ++clicks; });
        ASSERT_NE(button, nullptr) << std::hex << c.kind;
        EXPECT_EQ(bar.FindButton(c.kind), button);
        EXPECT_EQ(button->GetKind(), c.kind);
        EXPECT_EQ(button->GetText(), c.label) << std::hex << c.kind;
        EXPECT_TRUE(button->IsButtonEnabled());
        button->UserClick();
        EXPECT_EQ(clicks, 1) << std::hex << c.kind;

        // Left of the label the face is plain background unless an image is drawn there.
        VirtualDevice face(button->GetEnabledImage());
        bool imageDrawn = false;
        // Only the first 28 columns are scanned, so a label reaching into them would be taken for
        // an image.
        for (int y = 0; y < face.GetHeight(); ++y)
            for (int x = 0; x < 28; ++x)
                imageDrawn = imageDrawn || face.GetPixel(x, y) != blankFace.GetPixel(x, y);
        EXPECT_EQ(imageDrawn, c.hasImage) << std::hex << c.kind;
    }
}

TEST_F(ButtonBar, EveryLanguageLabelsEveryKindWithOneMnemonic) {
    for (const char* file : {"/lng/KORVAT1.lng", "/lng/KORVAT49.lng"}) {
        // The texts that SetUp or the previous round loaded are released before the next language
        // comes in.
        Text::FreeResources();
        Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + file);
        std::set<std::string> labels;
        for (unsigned long kind = 1; kind <= 0x200000; kind <<= 1) {
            KVBitmapButtonBar bar(&dialog, 1);
            // The result is used without a null check, which holds as long as the loop stays
            // within the kinds of the table.
            const std::string label = bar.AddStandardButton(kind, [] {})->GetText();
            EXPECT_EQ(std::count(label.begin(), label.end(), '~'), 1) << file << " " << label;
            // The count includes the mnemonic mark, so the shortest label allowed is one like ~OK,
            // with two characters to show.
            EXPECT_GT(label.size(), 2u) << file << std::hex << " kind " << kind;
            labels.insert(label);
        }
        // OK and Open appear twice in the table; every other kind has its own label.
        EXPECT_EQ(labels.size(), 20u) << file;
    }
}

TEST_F(ButtonBar, AKindOutsideTheTableAddsNothing) {
    KVBitmapButtonBar bar(&dialog, 1);
    // A kind is matched as a whole value, not as a mask: 0x3 combines two valid bits and still
    // adds nothing. 0x400000 is the first bit past the table.
    for (unsigned long kind : {0ul, 0x3ul, 0x400000ul, 0x80000000ul})
        EXPECT_EQ(bar.AddStandardButton(kind, [] {}), nullptr) << std::hex << kind;
    EXPECT_EQ(bar.GetButtonCount(), 0u);
    EXPECT_EQ(bar.FindButton(0x4), nullptr);
}

TEST_F(ButtonBar, FindButtonGivesTheFirstOfAKind) {
    KVBitmapButtonBar bar(&dialog, 1);
    KVBitmapButton* first = bar.AddStandardButton(StandardButton::OK, [] {});
    bar.AddStandardButton(StandardButton::Cancel, [] {});
    bar.AddStandardButton(StandardButton::OK, [] {});
    EXPECT_EQ(bar.FindButton(StandardButton::OK), first);
    // Indexes follow the order in which buttons were added, so Cancel is at 1 and the second OK,
    // at 2, is never the one found.
    EXPECT_EQ(bar.FindButton(StandardButton::Cancel), bar.GetButton(1));
    EXPECT_EQ(bar.FindButton(StandardButton::Close), nullptr);
}

TEST_F(ButtonBar, DisabledButtonShowsTheDerivedLookAndANewImageEnablesIt) {
    KVBitmapButtonBar bar(&dialog, 1);
    KVBitmapButton* button = bar.AddStandardButton(StandardButton::Cancel, [] {});
    button->DisableButton();
    EXPECT_FALSE(button->IsButtonEnabled());
    EXPECT_FALSE(button->IsEnabled());
    button->EnableButton();
    EXPECT_TRUE(button->IsEnabled());
    button->DisableButton();
    // The image is set while the button is disabled and enables it again, so code that wants it to
    // stay disabled has to call DisableButton after SetImage.
    button->SetImage(Square(20, {0, 0, 200}));
    EXPECT_TRUE(button->IsButtonEnabled());
    EXPECT_TRUE(button->IsEnabled());
}

TEST_F(ButtonBar, TheMnemonicCharacterIsUnderlinedAndNothingElse) {
    KVBitmapButtonBar bar(&dialog, 1);
    // The two labels differ only in the mark, which is not drawn itself, so any pixel that differs
    // between the faces belongs to the underline.
    KVBitmapButton* marked = bar.AddTextButton([] {}, Bitmap(), "~OK");
    KVBitmapButton* plain = bar.AddTextButton([] {}, Bitmap(), "OK");
    VirtualDevice withMark(marked->GetEnabledImage());
    VirtualDevice without(plain->GetEnabledImage());
    const int labelWidth = withMark.GetTextWidth("OK");
    // The label is centred after taking 4 pixels off the width: a face 145 wide with a label 21
    // wide would start it at (145 - 21 - 4) / 2 = 60.
    const int labelLeft = (withMark.GetWidth() - labelWidth - 4) / 2;
    const int oWidth = withMark.GetTextWidth("O");
    std::set<int> columns;
    for (int y = 0; y < withMark.GetHeight(); ++y)
        for (int x = 0; x < withMark.GetWidth(); ++x)
            if (withMark.GetPixel(x, y) != without.GetPixel(x, y))
                columns.insert(x);
    // Must stop the test when the set is empty, since begin and rbegin are dereferenced next. The
    // set is ordered, so they give the leftmost and rightmost column.
    ASSERT_FALSE(columns.empty()) << "no underline drawn";
    EXPECT_GE(*columns.begin(), labelLeft - 1);
    EXPECT_LE(*columns.rbegin(), labelLeft + oWidth);
}

} // namespace
