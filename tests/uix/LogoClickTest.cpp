#include "platform/Application.h"
#include "platform/Resources.h"
#include "tests/keyboard/XTestEnvironment.h"
#include "tests/support/TestSupport.h"
#include "ui/Logo.h"
#include "ui/StartupLogo.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// A real pointer click through the X server, at a point of the window given in its own pixels.
void ClickAt(const Window& window, int x, int y) {
    const QPoint at = window.Widget()->mapToGlobal(QPoint(x, y));
    const std::string command = "xdotool mousemove --sync " + std::to_string(at.x()) + " " +
                                std::to_string(at.y()) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Lets the X server map the window and deliver what is pending.
void Settle(int milliseconds) {
    QTimer done;
    done.setSingleShot(true);
    done.start(milliseconds);
    while (done.isActive())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class LogoClicks : public testing::Test {
protected:
    void SetUp() override {
        if (!TestServer() || !TestServer()->Ok())
            GTEST_SKIP() << "no Xvfb";
        SetResourceFolder(TARVOLIN_STAGE_DIR "/bin");
    }
    Watchdog watchdog{60};
};

TEST_F(LogoClicks, AClickAnywhereOnThePictureEndsTheAboutBoxWithOne) {
    for (const QPoint point : {QPoint(240, 100), QPoint(2, 2), QPoint(478, 197)}) {
        Logo about(nullptr, "");
        about.SetText("Korvatek Tarvolin V2.5");
        QTimer::singleShot(300, [&] { ClickAt(about, point.x(), point.y()); });
        // Closes with 0 should the click not arrive, so that the test ends either way.
        QTimer::singleShot(5000, [&] { about.Widget()->close(); });
        EXPECT_EQ(about.Execute(), 1) << point.x() << "," << point.y();
    }
}

TEST_F(LogoClicks, TheCloseButtonEndsTheAboutBoxWithZero) {
    Logo about(nullptr, "");
    QTimer::singleShot(200, [&] { about.Widget()->close(); });
    EXPECT_EQ(about.Execute(), 0);
}

TEST_F(LogoClicks, TheStartLogoStaysThroughAClick) {
    StartupLogo logo(nullptr);
    logo.Show();
    Settle(300);
    ClickAt(logo, 240, 100);
    Settle(300);
    EXPECT_TRUE(logo.IsVisible());
}

} // namespace
