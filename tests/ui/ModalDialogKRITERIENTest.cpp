// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Font.h"
#include "platform/Misc.h"
#include "ui/ModalDialogKRITERIEN.h"

namespace {

// Builds the search dialog under different application fonts and checks that its places and sizes
// follow the font, that it shrinks its font when the screen is too small, and that its texts fit.
// The dialog takes its font when it is built, so each test sets the font first and constructs
// afterwards. Positions are compared through the dialog's own unit conversion instead of fixed
// pixels, so they hold on any screen and font renderer.
TEST(ModalDialogKRITERIEN, ControlsStandInApplicationFontUnitsAndScaleWithTheFont) {
    Application app;
    app.ChangeAppFont(Font("DejaVu Sans", 0, 9));
    ModalDialogKRITERIEN small(nullptr);
    // The first dialog already exists and has to keep its size; the new font counts for the second
    // one only.
    app.ChangeAppFont(Font("DejaVu Sans", 0, 18));
    ModalDialogKRITERIEN large(nullptr);

    for (ModalDialogKRITERIEN* d : {&small, &large}) {
        // The dialog is 360 by 130 units, converted to pixels by the font it shows itself, so both
        // dialogs pass with different pixel sizes.
        EXPECT_EQ(d->GetWidth(), d->AppFontToPixelX(360));
        EXPECT_EQ(d->GetHeight(), d->AppFontToPixelY(130));
        EXPECT_EQ(d->dateField2.GetX(), d->AppFontToPixelX(155));
        EXPECT_EQ(d->dateField2.GetY(), d->AppFontToPixelY(22));
        EXPECT_EQ(d->pushButton3.GetWidth(), d->AppFontToPixelX(83));
        EXPECT_EQ(d->edit2.GetY(), d->AppFontToPixelY(98));
        EXPECT_EQ(d->edit2.GetHeight(), d->AppFontToPixelY(15));
        // Every control lies inside the dialog.
        EXPECT_LE(d->edit64.GetX() + d->edit64.GetWidth(), d->GetWidth());
        EXPECT_LE(d->edit2.GetY() + d->edit2.GetHeight(), d->GetHeight());
    }
    // Twice the font height should give about twice the size. Asking for more than one and a half
    // times leaves room for rounding in the font's measurements: a small width of 600 needs a
    // large one above 900.
    EXPECT_GT(large.GetWidth(), small.GetWidth() * 3 / 2);
    EXPECT_GT(large.GetHeight(), small.GetHeight() * 3 / 2);

    EXPECT_EQ(small.GetText(), "ModalDialog");
    EXPECT_EQ(small.fixedText1.GetText(), "Datumsbereich:");
    EXPECT_EQ(small.fixedText9.GetText(), "Zusatzbeschreibung:");
    EXPECT_EQ(small.pushButton3.GetText(), "suchen");
    // Both text fields start with a star, not empty.
    EXPECT_EQ(small.edit64.GetText(), "*");
    EXPECT_EQ(small.edit2.GetText(), "*");
}

// A font that would make it larger than the screen gives way to a smaller one; the controls
// keep their places in the units of the font the dialog shows.
TEST(ModalDialogKRITERIEN, OnASmallScreenItTakesASmallerFont) {
    Application app;
    int screenWidth = 0, screenHeight = 0;
    System::GetScreenSizePixel(screenWidth, screenHeight);
    app.ChangeAppFont(Font("DejaVu Sans", 0, 12));
    ModalDialogKRITERIEN fitting(nullptr);
    // Height 12 has to fit for the comparison below to mean anything, so a screen that is too
    // narrow ends the test here.
    ASSERT_LE(fitting.GetWidth(), screenWidth) << "the screen is too small for this test";
    EXPECT_EQ(fitting.GetFont().GetHeight(), 12);

    app.ChangeAppFont(Font("DejaVu Sans", 0, 40));
    ModalDialogKRITERIEN shrunk(nullptr);
    // The result has to lie strictly between 12 and 40: smaller than asked for, but not reduced
    // further than the height already known to fit.
    EXPECT_LT(shrunk.GetFont().GetHeight(), 40);
    EXPECT_GT(shrunk.GetFont().GetHeight(), 12);
    EXPECT_LE(shrunk.GetWidth(), screenWidth);
    EXPECT_LE(shrunk.GetHeight(), screenHeight);
    // The units are those of the reduced font. Places worked out with the requested font would put
    // the controls outside the smaller dialog.
    EXPECT_EQ(shrunk.GetWidth(), shrunk.AppFontToPixelX(360));
    EXPECT_EQ(shrunk.pushButton3.GetX(), shrunk.AppFontToPixelX(274));
    EXPECT_EQ(shrunk.edit2.GetY(), shrunk.AppFontToPixelY(98));
    EXPECT_EQ(shrunk.pushButton3.GetText(), "suchen");
    app.ChangeAppFont(Font("DejaVu Sans", 0, 12));
}

TEST(ModalDialogKRITERIEN, DateFieldsTakeValidDatesOnly) {
    ModalDialogKRITERIEN dialog(nullptr);
    dialog.dateField1.SetDate({2026, 12, 18});
    EXPECT_EQ(dialog.dateField1.GetDate(), (CalendarDate{2026, 12, 18}));
    // 30 February does not exist, so the field ignores it and keeps 18 December instead of moving
    // on to a day in March.
    dialog.dateField1.SetDate({2026, 2, 30});
    EXPECT_EQ(dialog.dateField1.GetDate(), (CalendarDate{2026, 12, 18}));
}

} // namespace

#include "app/FontSettings.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
// After the program's headers: Qt's keyword macros would spoil them.
#include "tests/ui/DialogFit.h"

namespace {

// In the program's own font, as a fresh settings file gives it, every text shows whole and the
// dialog fits the screen.
TEST(ModalDialogKRITERIEN, TextsFitTheirControls) {
    TempDir dir;
    // Qt's font is shared by the whole process, so it is saved here and put back at the end for
    // the tests that follow.
    const QFont previousFont = QApplication::font();
    Application app;
    // The settings file does not exist in the new folder, so the font is the one the program
    // chooses by default.
    app.ChangeAppFont(
        FontSettings(dir.File("fresh.ini"), FontSettings::Script::Other).GetAppFont());
    ModalDialogKRITERIEN dialog(nullptr);
    dialog.Show();
    // Showing only queues layout and painting; they have to run before the image is taken and the
    // texts are measured.
    QApplication::processEvents();
    if (const char* folder = std::getenv("TARVOLIN_SCREENSHOTS")) {
        EXPECT_TRUE(dialog.Widget()->grab().save(QString(folder) + "/criteria.png"));
    }
    dialogfit::ExpectFitsTheScreen(dialog.Widget(), "criteria dialog");
    // The lower limit of 6 makes sure that texts were really found and measured.
    EXPECT_GE(dialogfit::ExpectTextsFit(dialog.Widget(), "criteria dialog"), 6)
        << "its labels and the search button";
    dialog.Hide();
    QApplication::setFont(previousFont);
}

} // namespace
