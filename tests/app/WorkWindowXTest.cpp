// Button 1 of the main window clicked on a real X server, as the operator clicks it.

#include "tests/app/WorkWindowFixture.h"
#include "tests/keyboard/XTestEnvironment.h"
#include "ui/KVBitmapButton.h"
#include "ui/KVBitmapButtonImages.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

class ClickedWindow : public MainWindow {
protected:
    // Pumps events until the condition holds or two seconds passed.
    static bool PumpUntil(const std::function<bool()>& condition) {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 2000)
            Application::Reschedule();
        return condition();
    }
    QWidget* ConnectButton() const {
        return window->FindButton(MyWorkWindow::ConnectButton)->Widget();
    }
    QImage Face() const { return ConnectButton()->grab().toImage(); }

    // Moves the pointer onto the button, presses the left button through XTest and moves the
    // pointer off the window again, so that the face shows no hover. Events go on meanwhile, as
    // they do while the operator clicks.
    void Click() const {
        QPoint centre = ConnectButton()->mapToGlobal(ConnectButton()->rect().center());
        QProcess xdotool;
        xdotool.start("xdotool",
                      {"mousemove", QString::number(centre.x()), QString::number(centre.y()),
                       "click", "1", "mousemove", "0", "0"});
        ASSERT_TRUE(PumpUntil([&xdotool] { return xdotool.state() == QProcess::NotRunning; }));
        EXPECT_EQ(xdotool.exitCode(), 0);
    }
};

TEST_F(ClickedWindow, ButtonOneDisconnectsAndReconnects) {
    if (!TestServer() || !TestServer()->Ok())
        GTEST_SKIP() << "no Xvfb";
    Sim(0, {});
    Set("Port", "0");
    Open();
    const std::string connectedTitle = ShortTitle + " - TRX 62";
    ASSERT_EQ(window->GetText(), connectedTitle);
    ASSERT_TRUE(PumpUntil([this] {
        QWindow* handle = ConnectButton()->window()->windowHandle();
        return handle && handle->isExposed();
    }));
    const QImage connectedFace = Face();

    Click();
    ASSERT_TRUE(PumpUntil([this] { return window->GetText() == ShortTitle; }));
    EXPECT_FALSE(window->IsConnected());
    EXPECT_TRUE(ConnectButtonShows(ImageResource::DisconnectedDevice));
    EXPECT_TRUE(PumpUntil([this, &connectedFace] { return Face() != connectedFace; }))
        << "button 1 shows the not-connected image";

    Click();
    ASSERT_TRUE(PumpUntil([this, &connectedTitle] { return window->GetText() == connectedTitle; }));
    EXPECT_TRUE(window->IsConnected());
    EXPECT_TRUE(ConnectButtonShows(ImageResource::ConnectedDevice));
    EXPECT_TRUE(PumpUntil([this, &connectedFace] { return Face() == connectedFace; }))
        << "button 1 shows the connected image again";
}

} // namespace
