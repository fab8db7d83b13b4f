#include "platform/Application.h"
#include "platform/Geometry.h"
#include "platform/Misc.h"
#include "platform/Resources.h"
#include "platform/Responder.h"
#include "platform/VirtualDevice.h"
#include "ui/Logo.h"
#include "ui/LogoPicture.h"
#include "ui/StartupLogo.h"

#include <gtest/gtest.h>

namespace {

class LogoWindows : public testing::Test {
protected:
    void SetUp() override { SetResourceFolder(TARVOLIN_STAGE_DIR "/bin"); }
};

TEST_F(LogoWindows, FittingMakesTheInnerAreaThePictureWhateverTheWindowsSize) {
    struct Case {
        Size window;
        Size picture;
    };
    for (const Case& c : {Case{{501, 301}, {481, 200}}, Case{{100, 40}, {481, 200}},
                          Case{{900, 700}, {481, 200}}, Case{{501, 301}, {31, 17}}}) {
        ModelessDialog window(nullptr);
        window.SetSizePixel(c.window.width, c.window.height);
        FixedBitmap control(&window);
        control.SetPosSizePixel(0, 0, 1000, 1000);
        const Bitmap picture = VirtualDevice(c.picture.width, c.picture.height, {}).GetBitmap();
        FitToPicture(window, control, picture);
        int width = 0;
        int height = 0;
        window.GetOutputSizePixel(width, height);
        EXPECT_EQ(width, c.picture.width);
        EXPECT_EQ(height, c.picture.height);
        EXPECT_EQ(control.GetX(), (c.picture.width - 1000) / 2);
        EXPECT_EQ(control.GetY(), (c.picture.height - 1000) / 2);
    }
}

TEST_F(LogoWindows, StartLogoShowsTheWholePictureCentredOnTheScreen) {
    StartupLogo logo(nullptr);
    EXPECT_FALSE(logo.IsVisible());
    int width = 0;
    int height = 0;
    logo.GetOutputSizePixel(width, height);
    EXPECT_EQ(width, 481);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(logo.GetPictureControl().GetX(), -259);
    EXPECT_EQ(logo.GetPictureControl().GetY(), -400);
    int screenWidth = 0;
    int screenHeight = 0;
    System::GetScreenSizePixel(screenWidth, screenHeight);
    EXPECT_EQ(logo.GetX(), (screenWidth - 481) / 2);
    EXPECT_EQ(logo.GetY(), (screenHeight - 200) / 2);
}

TEST_F(LogoWindows, AboutBoxIsCentredOnItsParentWithItsLabelHidden) {
    Application app;
    ScriptedResponder responder;
    WorkWindow main;
    main.SetPosSizePixel(100, 80, 700, 500);
    Logo about(&main, "");
    int width = 0;
    int height = 0;
    about.GetOutputSizePixel(width, height);
    EXPECT_EQ(width, 481);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(about.GetX(), 100 + (700 - 481) / 2);
    EXPECT_EQ(about.GetY(), 80 + (500 - 200) / 2);
    EXPECT_FALSE(about.GetLabel().IsVisible());
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(LogoWindows, WithoutThePictureTheWindowsKeepTheirSizeAndSaySo) {
    SetResourceFolder("/nonexistent");
    testing::internal::CaptureStderr();
    StartupLogo logo(nullptr);
    Logo about(nullptr, "");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logo.GetWidth(), 501);
    EXPECT_EQ(about.GetHeight(), 301);
    EXPECT_NE(said.find("/nonexistent/logo.bmp"), std::string::npos) << said;
}

} // namespace
