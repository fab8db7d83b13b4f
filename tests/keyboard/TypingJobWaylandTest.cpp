// SPDX-License-Identifier: GPL-3.0-or-later
// The focus moving into a window of ours after the k-th key of a block, on Wayland: a headless
// sway with a terminal that keeps every byte, our virtual keyboard, and a Qt window of ours on
// the same compositor. The rest of the block waits and arrives whole once our window is gone.
#include "app/OutputSeparator.h"
#include "app/TypingJob.h"
#include "platform/Keyboard.h"
#include "platform/ProgramSettings.h"
#include "tests/keyboard/ActivateWindow.h"
#include "tests/keyboard/CountingKeyboard.h"
#include "tests/keyboard/EventLoop.h"
#include "tests/keyboard/TwoMeasurements.h"
#include "tests/support/TestSupport.h"
#include "tests/wayland/SwayReceiver.h"

#include <QApplication>
#include <QLineEdit>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

SwayReceiver* sway = nullptr;

// What the terminal has once it holds at least the bytes, or after the bound.
std::string Received(std::size_t bytes) {
    return ReceivedWhileRunning([] { return sway->Received(); }, bytes, 20000, 150);
}

class WaylandFocusMovesMidBlock : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(sway && sway->Ok()) << (sway ? sway->WhyNot() : "no sway");
        ASSERT_EQ(QGuiApplication::platformName(), "wayland");
        OpenProgramSettings(dir.File("Tarvolin.ini"));
        std::string whyNot;
        keyboard = OpenWaylandKeyboard(sway->Socket().c_str(), &whyNot);
        ASSERT_TRUE(keyboard) << whyNot;
        counting = std::make_unique<CountingKeyboard>(*keyboard);
        SetKeyboardBackend(counting.get());
        already = sway->Received().size();
    }
    void TearDown() override {
        SetKeyboardBackend(nullptr);
        CloseProgramSettings();
    }

    TempDir dir;
    std::unique_ptr<KeyboardBackend> keyboard;
    std::unique_ptr<CountingKeyboard> counting;
    std::size_t already = 0;
};

TEST_P(WaylandFocusMovesMidBlock, TheRestWaitsAndTheWholeBlockArrivesOnce) {
    const int k = GetParam();
    Watchdog watchdog(120);
    TwoMeasurements measurements;
    // The terminal is in raw mode: Enter arrives as CR.
    const std::string expected = "52.31\t-1.20\tAb3.40 \r7\r";

    QLineEdit ours;
    ours.resize(300, 40);
    std::string before;
    counting->afterKey = [&](int keys) {
        if (keys != k)
            return;
        before = Received(already + static_cast<std::size_t>(k)).substr(already);
        // A new window takes the focus on sway.
        ASSERT_TRUE(ActivateWindow(ours));
    };
    TypingQueue queue({measurements.item, measurements.function, measurements.block});
    queue.Add({1, measurements.first, true, false});
    queue.Add({2, measurements.second, true, false});
    EXPECT_EQ(before, expected.substr(0, static_cast<std::size_t>(k)));
    EXPECT_EQ(queue.Waiting(), 2u);

    RunEvents(400);
    EXPECT_EQ(sway->Received().substr(already), before);
    EXPECT_EQ(ours.text().toStdString(), "");
    counting->afterKey = nullptr;

    // Gone, so the compositor gives the focus back to the terminal.
    ours.hide();
    EXPECT_EQ(Received(already + expected.size()).substr(already), expected);
    EXPECT_EQ(queue.Waiting(), 0u);
}

INSTANTIATE_TEST_SUITE_P(AfterKey, WaylandFocusMovesMidBlock, testing::Values(3, 6, 19));

} // namespace

// The compositor runs before the QApplication, which connects to it.
int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    std::unique_ptr<SwayReceiver> receiver;
    if (!listing) {
        receiver = std::make_unique<SwayReceiver>();
        sway = receiver.get();
    }
    if (sway && sway->Ok()) {
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        setenv("WAYLAND_DISPLAY", sway->Socket().c_str(), 1);
        // Our windows here draw into shared memory. Qt's default buffer integration loads the
        // system's GL driver for nothing, and unloads it at the end while a block of the
        // driver's own is still held by the driver's static data: the leak checker then reports
        // it from code that is no longer mapped, with no name to suppress it by.
        setenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int result;
    {
        QApplication app(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    sway = nullptr;
    return result;
}
