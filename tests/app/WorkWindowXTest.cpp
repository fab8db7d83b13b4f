// SPDX-License-Identifier: GPL-3.0-or-later
// Button 1 of the main window clicked on a real X server, as the operator clicks it.

#include "tests/app/WorkWindowFixture.h"
#include "tests/keyboard/XTestEnvironment.h"
#include "ui/KVBitmapButton.h"
#include "ui/KVBitmapButtonImages.h"

#include "platform/Responder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
    ASSERT_TRUE(TestServer() && TestServer()->Ok()) << "Xvfb did not start";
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

// Button 1 pressed while the instrument is still sending its answer to the poll: the
// disconnection waits until the exchange is over instead of closing the line under it.
TEST_F(ClickedWindow, ButtonOneDuringASlowPollDisconnectsAfterTheExchange) {
    ASSERT_TRUE(TestServer() && TestServer()->Ok()) << "Xvfb did not start";
    Sim(0, {"--trickle", "0.1@07"}); // about a second for the answer to each poll
    Set("Port", "0");
    Open();
    ASSERT_TRUE(window->IsConnected());
    ASSERT_TRUE(PumpUntil([this] { return window->GetText() == ShortTitle + " - TRX 62"; }));
    const auto polls = [this] {
        const auto commands = sims[0]->Commands();
        return std::count(commands.begin(), commands.end(), ";07");
    };
    const long pollsBefore = polls();
    // The click comes from the event slices of the poll's wait, as the operator's would.
    bool clicked = false, lockedAfterClick = false, connectedAfterClick = false;
    QTimer operatorHand;
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        if (clicked || !session->IsWorking() || polls() == pollsBefore)
            return;
        clicked = true;
        Click();
        lockedAfterClick = session->IsWorking();
        connectedAfterClick = window->IsConnected();
    });
    operatorHand.start(20);
    ASSERT_TRUE(PumpUntil([&] { return clicked; }));
    EXPECT_TRUE(lockedAfterClick) << "the answer took less time than the click";
    EXPECT_TRUE(connectedAfterClick) << "the line was closed in the middle of the poll";
    ASSERT_TRUE(PumpUntil([this] { return !window->IsConnected(); }));
    EXPECT_FALSE(session->IsWorking());
    EXPECT_FALSE(window->IsMeasurementTimerRunning());
    EXPECT_TRUE(responder.Boxes().empty()) << responder.Texts().front();
}

// The share of pixels of the box's own rendering that the screen shows at the box's place.
double ShareShownOnScreen(QWidget* box) {
    const QImage own = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = box->mapToGlobal(QPoint(0, 0));
    const QImage shown = box->screen()
                             ->grabWindow(0, origin.x(), origin.y(), box->width(), box->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (shown.size() != own.size())
        return 0;
    long same = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            same += own.pixel(x, y) == shown.pixel(x, y);
    return static_cast<double>(same) / (own.width() * own.height());
}

// trxsim keeps its filter, so the instruction to insert the stored one comes again after each
// OK, over the main window and after the serial exchange that asked the instrument again.
TEST_F(ClickedWindow, RepeatedFilterInstructionShowsOnTheScreen) {
    ASSERT_TRUE(TestServer() && TestServer()->Ok()) << "Xvfb did not start";
    sims.push_back(std::make_unique<SimProcess>(
        PortPath(0), std::vector<std::string>{"--conditions", "2,1,2,0,0"}));
    Set("Port", "0");
    SetResponder(nullptr); // real boxes

    std::vector<std::string> texts;
    std::vector<double> shares;
    QElapsedTimer shownFor;
    QWidget* seen = nullptr;
    QTimer operatorEye;
    QObject::connect(&operatorEye, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        if (box != seen || !shownFor.isValid()) {
            seen = box;
            shownFor.start();
        }
        if (shownFor.elapsed() < 500) // as long as a person needs to read it
            return;
        texts.push_back(box->text().toStdString());
        shares.push_back(ShareShownOnScreen(box));
        shownFor.invalidate();
        QAbstractButton* answer =
            box->button(texts.size() < 2 ? QMessageBox::Ok : QMessageBox::Cancel);
        (answer ? answer : box->buttons().front())->click();
    });
    operatorEye.start(50);
    Open();
    operatorEye.stop();
    SetResponder(&responder);

    ASSERT_GE(texts.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(texts[i], "Please insert the filter Pol into the instrument") << "box " << i;
        EXPECT_GT(shares[i], 0.95) << "box " << i << " is not what the screen shows";
    }
}

} // namespace
