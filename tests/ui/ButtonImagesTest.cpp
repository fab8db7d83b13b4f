// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Resources.h"
#include "platform/VirtualDevice.h"
#include "tests/support/TestSupport.h"
#include "ui/KVBitmapButtonImages.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

// Checks how button pictures are loaded and recoloured: the grey look of a disabled button, the
// replaced background colour, the file behind a resource number, failed loads and the variants for
// scaled screens. Small pictures are drawn pixel by pixel on a known background, passed through
// the function under test and read back through a VirtualDevice. PrintTo makes GoogleTest show a
// colour as rgb(r,g,b) when such a comparison fails.
void PrintTo(const Color& c, std::ostream* out) {
    *out << "rgb(" << int(c.red) << "," << int(c.green) << "," << int(c.blue) << ")";
}

namespace {

constexpr Color Back{200, 10, 10};
constexpr Color Blue{0, 0, 255};
constexpr Color White{255, 255, 255};

// A 5 x 4 picture on Back: a blue and a white pixel per row, the rest background.
Bitmap SmallPicture() {
    VirtualDevice device(5, 4, Back);
    for (int y = 0; y < 4; ++y) {
        device.DrawPixel(1, y, Blue);
        // The white pixel moves through columns 2, 3, 4 and 2 again. Column 0 is never drawn on,
        // so the top left pixel holds the background colour.
        device.DrawPixel(2 + y % 3, y, White);
    }
    return device.GetBitmap();
}

int Luminance(Color c) {
    // The weights add up to 1000, so a grey keeps its own value. Integer division rounds down:
    // pure blue gives 29070 / 1000 = 29.
    return (299 * c.red + 587 * c.green + 114 * c.blue) / 1000;
}

// On the buttons' own grey face: every drawn pixel becomes a grey nearer the face than its own
// luminance, darker stays darker, and one colour gives one shade (no dither).
TEST(ButtonImages, DisabledLookIsALighterGreyOfTheDrawingWithoutDither) {
    constexpr Color Face{239, 239, 239};
    // Has to stay sorted by luminance, here 0, 29, 66, 109 and 255, because the last loop compares
    // neighbours.
    const Color drawn[] = {{0, 0, 0}, {0, 0, 255}, {200, 10, 10}, {30, 160, 60}, {255, 255, 255}};
    VirtualDevice device(5, 3, Face);
    // Row 0 stays bare to show that the background is kept. Rows 1 and 2 get the same colour, so a
    // dither pattern would show as a difference between them.
    for (int x = 0; x < 5; ++x)
        for (int y = 1; y < 3; ++y)
            device.DrawPixel(x, y, drawn[x]);
    VirtualDevice after(DeriveDisabledImage(device.GetBitmap()));
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(after.GetPixel(x, 0), Face) << "background stays";
        const Color c = after.GetPixel(x, 1);
        EXPECT_EQ(after.GetPixel(x, 2), c) << "one shade per colour, column " << x;
        EXPECT_TRUE(c.red == c.green && c.green == c.blue) << "grey, column " << x;
        // The added 1 lets the distance stay equal but not grow: white is 16 from the face, so its
        // grey may be at most 16 away.
        EXPECT_LT(std::abs(c.red - Face.red), std::abs(Luminance(drawn[x]) - Face.red) + 1)
            << "nearer the face, column " << x;
        EXPECT_GE(std::abs(c.red - Face.red), 1) << "still visible, column " << x;
    }
    for (int x = 1; x < 5; ++x) {
        ASSERT_LT(Luminance(drawn[x - 1]), Luminance(drawn[x])) << "drawn darkest first";
        EXPECT_LT(after.GetPixel(x - 1, 1).red, after.GetPixel(x, 1).red) << x;
    }
}

TEST(ButtonImages, MakeTransparentReplacesOnlyTheTopLeftColour) {
    // The new colour does not occur in the picture, so a pixel replaced by mistake cannot pass for
    // an original one.
    VirtualDevice after(MakeTransparent(SmallPicture(), {1, 2, 3}));
    VirtualDevice before(SmallPicture());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const Color was = before.GetPixel(x, y);
            EXPECT_EQ(after.GetPixel(x, y), (was == Back ? Color{1, 2, 3} : was));
        }
}

TEST(ButtonImages, ResourcesNameTheirFilesAndAnUnknownNumberLoadsNothing) {
    EXPECT_EQ(ImageResourceFile(ImageResource::ConnectedDevice), "trxok.bmp");
    EXPECT_EQ(ImageResourceFile(ImageResource::DisconnectedDevice), "trxerr.bmp");
    EXPECT_EQ(ImageResourceFile(5415), "ICOSETUP.BMP");
    EXPECT_EQ(ImageResourceFile(5501), "");
    EXPECT_TRUE(LoadImage(5501, Back).IsEmpty());
}

TEST(ButtonImages, AMissingOrUnreadableFileGivesAnEmptyPictureAndALineOnStandardError) {
    TempDir folder;
    // The text begins with BM, the signature of a bitmap file, so the loader has to notice the
    // fault in what follows.
    WriteFile(folder.File("broken.bmp"), "BM not a bitmap at all");
    SetResourceFolder(folder.Path());
    for (const char* name : {"no-such-picture.bmp", "broken.bmp"}) {
        testing::internal::CaptureStderr();
        const Bitmap picture = LoadImageFile(name);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(picture.IsEmpty()) << name;
        EXPECT_NE(said.find(folder.File(name)), std::string::npos) << said;
        // The message must be over 15 characters longer than the path, so naming the file alone is
        // not enough.
        EXPECT_GT(said.size(), folder.File(name).size() + 15) << "no reason given: " << said;
    }
    // The same name was already loaded in the loop, so this also shows that a repeated failure is
    // reported again.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadImageFile("no-such-picture.bmp").IsEmpty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no such file"), std::string::npos);
}

TEST(ButtonImages, AScaledScreenTakesTheSharperVariantWhereThereIsOne) {
    TempDir folder;
    // Only the plain picture is copied, so at scale 2 this folder has no sharper variant and the
    // load falls back to scale 1.
    std::filesystem::copy_file(TARVOLIN_STAGE_DIR "/bin/icook.bmp", folder.File("icook.bmp"));
    struct Case {
        std::string folder;
        double scale;
        double expectedScale;
    };
    for (const Case& c :
         {Case{TARVOLIN_STAGE_DIR "/bin", 1.0, 1.0}, Case{TARVOLIN_STAGE_DIR "/bin", 2.0, 2.0},
          Case{folder.Path(), 2.0, 1.0}}) {
        SetResourceFolder(c.folder);
        const Bitmap picture = LoadImageFileAtScale("icook.bmp", c.scale);
        EXPECT_EQ(picture.GetWidth(), 20) << c.folder << " " << c.scale;
        EXPECT_EQ(picture.GetHeight(), 20);
        EXPECT_EQ(picture.GetScale(), c.expectedScale) << c.folder << " " << c.scale;
        // Transparency and the disabled look keep the size and the scale.
        const Bitmap disabled = DeriveDisabledImage(MakeTransparent(picture, Back));
        EXPECT_EQ(disabled.GetWidth(), 20);
        EXPECT_EQ(disabled.GetScale(), c.expectedScale);
        VirtualDevice device(disabled);
        // The size in program pixels stays 20 while the device size grows with the scale: 20 * 2.0
        // gives 40, and the corner read next is then in column 39.
        EXPECT_EQ(device.GetDeviceWidth(), static_cast<int>(20 * c.expectedScale));
        EXPECT_EQ(device.GetPixel(device.GetDeviceWidth() - 1, device.GetDeviceHeight() - 1), Back);
    }
}

} // namespace
