// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Logo.h"
#include "platform/Application.h"
#include "platform/Geometry.h"
#include "platform/Misc.h"
#include "platform/Resources.h"
#include "platform/Responder.h"
#include "platform/TextFit.h"
#include "platform/VirtualDevice.h"
#include "text/Text.h"
#include "ui/LogoPicture.h"
#include "ui/StartupLogo.h"

#include <tuple>

#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
// After the program's headers: Qt's keyword macros would spoil them.
#include "tests/ui/DialogFit.h"

namespace {

// Checks the windows built around the program's picture: the start logo, the about box and the
// fitting step that gives a window the picture's size. Most checks are plain geometry against a
// picture of 481 by 200 pixels. The about box is also built once per language, with its texts,
// library versions and message parent window set up before it is constructed. Resource folder and
// loaded texts are shared by the whole process, so the tests set or release them themselves.
class LogoWindows : public testing::Test {
protected:
    // Needed before every test, because the last one points the folder at a place that does not
    // exist.
    void SetUp() override { SetResourceFolder(TARVOLIN_STAGE_DIR "/bin"); }
};

TEST_F(LogoWindows, FittingMakesTheInnerAreaThePictureWhateverTheWindowsSize) {
    struct Case {
        Size window;
        Size picture;
    };
    // The windows start larger than the picture, smaller than it and much larger, and the last
    // case uses a tiny picture, so neither growing nor shrinking is taken for granted.
    for (const Case& c : {Case{{501, 301}, {481, 200}}, Case{{100, 40}, {481, 200}},
                          Case{{900, 700}, {481, 200}}, Case{{501, 301}, {31, 17}}}) {
        ModelessDialog window(nullptr);
        window.SetSizePixel(c.window.width, c.window.height);
        FixedBitmap control(&window);
        // The control is larger than every picture used here, so centring it gives negative
        // positions: for 481 by 200 they are (481 - 1000) / 2 = -259 and (200 - 1000) / 2 = -400,
        // with the division cutting towards zero.
        control.SetPosSizePixel(0, 0, 1000, 1000);
        const Bitmap picture = VirtualDevice(c.picture.width, c.picture.height, {}).GetBitmap();
        FitToPicture(window, control, picture);
        int width = 0;
        int height = 0;
        // The inner area is measured, since the outer size may include a frame and would then not
        // equal the picture.
        window.GetOutputSizePixel(width, height);
        EXPECT_EQ(width, c.picture.width);
        EXPECT_EQ(height, c.picture.height);
        EXPECT_EQ(control.GetX(), (c.picture.width - 1000) / 2);
        EXPECT_EQ(control.GetY(), (c.picture.height - 1000) / 2);
    }
}

TEST_F(LogoWindows, StartLogoShowsTheWholePictureCentredOnTheScreen) {
    StartupLogo logo(nullptr);
    // Building the logo must not show it; that is left to the caller.
    EXPECT_FALSE(logo.IsVisible());
    int width = 0;
    int height = 0;
    logo.GetOutputSizePixel(width, height);
    EXPECT_EQ(width, 481);
    EXPECT_EQ(height, 200);
    // The same offsets as a control of 1000 by 1000 pixels gets when it is centred on this
    // picture.
    EXPECT_EQ(logo.GetPictureControl().GetX(), -259);
    EXPECT_EQ(logo.GetPictureControl().GetY(), -400);
    int screenWidth = 0;
    int screenHeight = 0;
    System::GetScreenSizePixel(screenWidth, screenHeight);
    EXPECT_EQ(logo.GetX(), (screenWidth - 481) / 2);
    EXPECT_EQ(logo.GetY(), (screenHeight - 200) / 2);
}

// The picture whole at the top, the texts below it in the chosen language, OK at the bottom
// right; centred on the parent.
TEST_F(LogoWindows, AboutBoxShowsThePictureVersionLicenceLibrariesAndOK) {
    Application app;
    ScriptedResponder responder;
    WorkWindow main;
    main.SetPosSizePixel(20, 10, 600, 480); // small enough for every screen the tests run on
    // Registered twice under one name: the later version has to replace the earlier one, which the
    // checks for 3.40.2 and 3.40.1 below confirm. Both calls come before the box is built, as it
    // collects its text then.
    AddAboutLibrary("SQLite", "3.40.1");
    AddAboutLibrary("SQLite", "3.40.2");
    // "\xDC" ends where "ber" starts: a hexadecimal escape would take the letters along.
    const char* const german = "\xDC"
                               "ber Tarvolin";
    for (auto [country, title, licence] : {std::tuple{1, "About Tarvolin", "GPL-3.0-or-later"},
                                           std::tuple{49, german, "GPL-3.0-or-later"}}) {
        SCOPED_TRACE(country);
        // Drops the texts of the previous language before the next ones are loaded.
        Text::FreeResources();
        Text::LoadText(TARVOLIN_SOURCE_DIR "/lng/TRVL", static_cast<unsigned short>(country));
        Logo about(&main, "");
        EXPECT_EQ(about.GetText(), title);
        const MyFixedBitmap& picture = about.GetPictureControl();
        EXPECT_EQ(picture.GetX(), 0);
        EXPECT_EQ(picture.GetY(), 0);
        EXPECT_EQ(picture.GetWidth(), 481);
        EXPECT_EQ(picture.GetHeight(), 200);
        EXPECT_EQ(about.GetWidth(), 481);
        const std::string details = about.GetDetails().GetText();
        // The space before and the line break after pin the version to the end of its line, so a
        // longer version that merely contains it does not pass.
        EXPECT_NE(details.find(" " TARVOLIN_VERSION_TEXT "\n"), std::string::npos) << details;
        EXPECT_NE(details.find(licence), std::string::npos) << details;
        EXPECT_NE(details.find("\nQt 6."), std::string::npos) << details;
        EXPECT_NE(details.find("\nSQLite 3.40.2"), std::string::npos) << details;
        EXPECT_EQ(details.find("3.40.1"), std::string::npos) << "one line per library";
        const FixedText& text = about.GetDetails();
        const OKButton& ok = about.GetOKButton();
        EXPECT_GE(text.GetY(), 200);
        // The height is compared with what the text needs when wrapped at the control's own width,
        // so a longer translation cannot lose its last lines.
        EXPECT_GE(text.GetHeight(), WrappedTextHeight(text, details, text.GetWidth()));
        EXPECT_GE(ok.GetY(), text.GetY() + text.GetHeight());
        EXPECT_LE(ok.GetX() + ok.GetWidth(), about.GetWidth());
        EXPECT_LE(ok.GetY() + ok.GetHeight(), about.GetHeight());
        // Centred by its outer size, which includes a frame once a window has been shown.
        EXPECT_NEAR(about.GetX(), 20 + (600 - about.GetWidth()) / 2, 4);
        EXPECT_NEAR(about.GetY(), 10 + (480 - about.GetHeight()) / 2, 4);
        EXPECT_FALSE(about.GetLabel().IsVisible());
        about.Show();
        const std::string where = "about box " + std::to_string(country);
        dialogfit::ExpectFitsTheScreen(about.Widget(), where);
        // The minimum of 2 keeps the check from passing because it found no texts to measure.
        EXPECT_GE(dialogfit::ExpectTextsFit(about.Widget(), where), 2);
        if (const char* folder = std::getenv("TARVOLIN_SCREENSHOTS")) {
            // Lets pending events run first, so the saved image shows the painted box.
            Application::Reschedule();
            EXPECT_TRUE(about.Widget()->grab().save(QString::fromStdString(
                std::string(folder) + "/about-" + std::to_string(country) + ".png")));
        }
        about.Hide();
    }
    EXPECT_TRUE(responder.Boxes().empty());
    Text::FreeResources();
}

TEST_F(LogoWindows, WithoutThePictureTheWindowsKeepTheirSizeAndSaySo) {
    SetResourceFolder("/nonexistent");
    // Capturing starts before the windows are built, since the constructors are what report the
    // missing picture.
    testing::internal::CaptureStderr();
    StartupLogo logo(nullptr);
    Logo about(nullptr, "");
    const std::string said = testing::internal::GetCapturedStderr();
    // Without a picture there is nothing to fit to, so the start logo stays at its own 501 pixels.
    EXPECT_EQ(logo.GetWidth(), 501);
    EXPECT_EQ(about.GetWidth(), 481) << "the texts keep the picture's width";
    EXPECT_NE(said.find("/nonexistent/logo.bmp"), std::string::npos) << said;
}

} // namespace
