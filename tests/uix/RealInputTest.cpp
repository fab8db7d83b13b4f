// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"
#include "platform/FirstPaint.h"
#include "platform/Resources.h"
#include "tests/keyboard/XTestEnvironment.h"
#include "tests/support/TestSupport.h"
#include "text/Text.h"
#include "ui/BalloonWindow.h"
#include "ui/KVBitmapButtonBar.h"
#include "ui/Logo.h"
#include "ui/StartupLogo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// A real pointer click through the X server, at a point of the window given in its own pixels.
void ClickAt(const Window& window, int x, int y) {
    // xdotool works in screen coordinates, so the window point is converted first; the window has
    // to be on the screen by then.
    const QPoint at = window.Widget()->mapToGlobal(QPoint(x, y));
    const std::string command = "xdotool mousemove --sync " + std::to_string(at.x()) + " " +
                                std::to_string(at.y()) + " click 1";
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Lets the X server map the window and deliver what is pending.
void Settle(int milliseconds) {
    QTimer done;
    // A repeating timer would stay active and the loop below would never end.
    done.setSingleShot(true);
    done.start(milliseconds);
    while (done.isActive())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class RealInput : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the framework skip the test body.
        ASSERT_TRUE(TestServer() && TestServer()->Ok()) << "Xvfb did not start";
        SetResourceFolder(TARVOLIN_STAGE_DIR "/bin");
    }
    Watchdog watchdog{60};
};

TEST_F(RealInput, AClickAnywhereOnThePictureEndsTheAboutBoxWithOne) {
    for (const QPoint point : {QPoint(240, 100), QPoint(2, 2), QPoint(478, 197)}) {
        Logo about(nullptr, "");
        about.SetText("Korvatek Tarvolin V2.5");
        // Execute blocks, so the click is scheduled before it. With the widget as context, a
        // pending timer dies with its window; otherwise the 5000 ms one of the first round could
        // run on a destroyed Logo in the next.
        QTimer::singleShot(300, about.Widget(), [&] { ClickAt(about, point.x(), point.y()); });
        // Closes with 0 should the click not arrive, so that the test ends either way.
        QTimer::singleShot(5000, about.Widget(), [&] { about.Widget()->close(); });
        EXPECT_EQ(about.Execute(), 1) << point.x() << "," << point.y();
    }
}

// Real keys through the X server: Enter and Space press OK, Escape closes the box.
TEST_F(RealInput, EnterSpaceAndEscapeCloseTheAboutBox) {
    for (auto [key, result] :
         {std::pair{"Return", 1}, std::pair{"space", 1}, std::pair{"Escape", 0}}) {
        Logo about(nullptr, "");
        // C++17 does not let a lambda capture a structured binding, so key is copied into a string
        // of its own, which also lives until the timer fires.
        QTimer::singleShot(300, about.Widget(), [&, key = std::string(key)] {
            const std::string command =
                "xdotool key --window " + std::to_string(about.GethWnd()) + " " + key;
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        });
        // Ends with 7 should the key not arrive, so that the test ends either way.
        QTimer::singleShot(5000, about.Widget(), [&] { about.EndDialog(7); });
        // 7 is neither expected result, so a lost key cannot pass for Escape, which gives 0.
        EXPECT_EQ(about.Execute(), result) << key;
    }
}

TEST_F(RealInput, TheCloseButtonEndsTheAboutBoxWithZero) {
    Logo about(nullptr, "");
    QTimer::singleShot(200, about.Widget(), [&] { about.Widget()->close(); });
    EXPECT_EQ(about.Execute(), 0);
}

// Start-up shows the logo until it is on the screen, and closes it once the main window has
// been drawn, not before.
TEST_F(RealInput, TheStartLogoIsPaintedAndWaitsForTheNextWindowsPaint) {
    StartupLogo logo(nullptr);
    logo.Show();
    EXPECT_TRUE(WaitUntilPainted(logo, 3000));
    WorkWindow main;
    main.SetOutputSizePixel(300, 200);
    bool closed = false;
    main.Show();
    WhenPainted(main, [&] {
        closed = true;
        logo.Hide();
    });
    // The test itself has processed no events since Show, so a callback that already ran would
    // have been called directly.
    EXPECT_FALSE(closed) << "only from the event loop, after the paint";
    QElapsedTimer waited;
    waited.start();
    // Ends with the callback or after 3000 ms, so a paint that does not come fails the test
    // instead of hanging it.
    while (!closed && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(logo.IsVisible());
}

TEST_F(RealInput, TheStartLogoStaysThroughAClick) {
    StartupLogo logo(nullptr);
    logo.Show();
    Settle(300);
    ClickAt(logo, 240, 100);
    // The click must have been delivered before the check, or a logo that closes on a click would
    // still look visible.
    Settle(300);
    EXPECT_TRUE(logo.IsVisible());
}

TEST_F(RealInput, TheMnemonicKeyOfAStandardButtonClicksIt) {
    Text::LoadText(TARVOLIN_STAGE_DIR "/LNG/KORVAT1.lng");
    ModalDialog dialog(nullptr);
    dialog.SetSizePixel(400, 200);
    KVBitmapButtonBar bar(&dialog, 1);
    // Different results tell the two buttons apart: only the Cancel handler passes 7.
    bar.AddStandardButton(StandardButton::Confirm, [&] { dialog.EndDialog(1); });
    bar.AddStandardButton(StandardButton::Cancel, [&] { dialog.EndDialog(7); });
    // The tilde marks the C as the mnemonic, which is why the test presses Alt+C.
    ASSERT_EQ(bar.FindButton(StandardButton::Cancel)->GetText(), "~Cancel");
    // Without a window manager the keyboard focus follows the pointer.
    QTimer::singleShot(400, dialog.Widget(), [&] {
        const QPoint at = dialog.Widget()->mapToGlobal(QPoint(50, 150));
        const std::string command = "xdotool mousemove --sync " + std::to_string(at.x()) + " " +
                                    std::to_string(at.y()) + " key alt+c";
        EXPECT_EQ(std::system(command.c_str()), 0);
    });
    QTimer::singleShot(5000, dialog.Widget(), [&] { dialog.Widget()->close(); });
    EXPECT_EQ(dialog.Execute(), 7);
    Text::FreeResources();
}

TEST_F(RealInput, AClickRightAfterThePointerArrivesIsNotLost) {
    WorkWindow main;
    main.SetPosSizePixel(100, 100, 300, 200);
    KVBitmapButton button(&main, Bitmap(), {10, 10}, {90, 90});
    button.SetBalloonText("Connect the instrument");
    int clicks = 0;
    button.SetClickHdl([&] { ++clicks; });
    main.Show();
    Settle(300);
    const QPoint at = button.Widget()->mapToGlobal(QPoint(45, 45));
    // One command moves, clicks and leaves, and system blocks until it ends, so the program finds
    // all of it waiting at once, with no pause between arrival and click.
    const std::string command = "xdotool mousemove " + std::to_string(at.x()) + " " +
                                std::to_string(at.y()) + " click 1 mousemove 0 0";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Settle(1500);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetBalloon(), nullptr);
}

TEST_F(RealInput, ThePointerRestingOnAButtonShowsItsBalloonAndLeavingHidesIt) {
    WorkWindow main;
    main.SetPosSizePixel(400, 300, 300, 200);
    KVBitmapButton button(&main, Bitmap(), {10, 10}, {90, 90});
    button.SetBalloonText("Connect the instrument");
    main.Show();
    Settle(300);
    const QPoint on = button.Widget()->mapToGlobal(QPoint(45, 45));
    // The button covers 10 to 100 in both directions, so this point of the window lies outside it.
    const QPoint off = main.Widget()->mapToGlobal(QPoint(250, 150));
    auto move = [](QPoint to) {
        const std::string command =
            "xdotool mousemove " + std::to_string(to.x()) + " " + std::to_string(to.y());
        ASSERT_EQ(std::system(command.c_str()), 0);
    };
    QElapsedTimer clock;
    // Started before the move, so the measured time includes the whole rest on the button and a
    // slow xdotool cannot make it too short.
    clock.start();
    move(on);
    while (!GetBalloon() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_NE(GetBalloon(), nullptr);
    EXPECT_GE(clock.elapsed(), static_cast<qint64>(KVBitmapButton::BalloonDelay));
    EXPECT_TRUE(GetBalloon()->IsVisible());
    move(off);
    Settle(300);
    // Leaving removes the balloon: the pointer is null again, not merely a hidden window.
    EXPECT_EQ(GetBalloon(), nullptr);
}

} // namespace
