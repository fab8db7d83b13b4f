// SPDX-License-Identifier: GPL-3.0-or-later
// A block typed into a real X client while the focus moves into a window of ours after its k-th
// key: the rest waits and arrives once the focus is back, character for character, once.
#include "app/OutputSeparator.h"
#include "app/TypingJob.h"
#include "journal/Journal.h"
#include "platform/Keyboard.h"
#include "tests/keyboard/ActivateWindow.h"
#include "tests/keyboard/CountingKeyboard.h"
#include "tests/keyboard/EventLoop.h"
#include "tests/keyboard/KeyReceiverProcess.h"
#include "tests/keyboard/TwoMeasurements.h"
#include "tests/keyboard/TypingDriverBlock.h"
#include "tests/keyboard/XTestEnvironment.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TypingIntoReceiver : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (TestServer() && TestServer()->Ok())
            xtest = OpenXTestKeyboard(nullptr, nullptr);
    }
    static void TearDownTestSuite() { xtest.reset(); }

    void SetUp() override {
        ASSERT_TRUE(TestServer() && TestServer()->Ok()) << "Xvfb did not start";
        ASSERT_TRUE(xtest);
        display = QString::fromStdString(TestServer()->Display());
        ASSERT_EQ(QProcess::execute("setxkbmap", {"-display", display, "us"}), 0);
        counting = std::make_unique<CountingKeyboard>(*xtest);
        SetKeyboardBackend(counting.get());
        receiverWindow = QString::fromStdString(StartKeyReceiver(receiver, log));
        ASSERT_FALSE(receiverWindow.isEmpty()) << "the receiver did not come up";
    }
    void TearDown() override {
        SetKeyboardBackend(nullptr);
        receiver.kill();
        receiver.waitForFinished();
    }

    // Waits until the receiver has logged at least the bytes (or the bound), then a moment more
    // so that surplus keys show too.
    std::string Received(std::size_t bytes) {
        return ReceivedWhileRunning([this] { return ReadFile(log); }, bytes, EventBoundMs, 150);
    }

    static inline std::unique_ptr<KeyboardBackend> xtest;
    std::unique_ptr<CountingKeyboard> counting;
    TempDir dir;
    std::string log = dir.File("received");
    QProcess receiver;
    QString receiverWindow;
    QString display;
};

class FocusMovesMidBlock : public TypingIntoReceiver, public testing::WithParamInterface<int> {};

TEST_P(FocusMovesMidBlock, TheRestWaitsAndTheWholeBlockArrivesOnce) {
    const int k = GetParam();
    Watchdog watchdog(120);
    TempDir settingsDir;
    TwoMeasurements measurements;
    const std::string expected = "52.31\t-1.20\tAb3.40 \n7\n";

    QLineEdit ours;
    ours.resize(300, 40);
    std::string before;
    std::string heldWhileOurs;
    counting->afterKey = [&](int keys) {
        if (keys != k)
            return;
        // The k-th key has reached the receiver before the focus moves.
        before = Received(static_cast<std::size_t>(k));
        ASSERT_TRUE(ActivateWindow(ours));
    };

    TypingQueue queue({measurements.item, measurements.function, measurements.block});
    std::vector<std::pair<TypingState, int>> progress;
    queue.SetProgressHandler([&](const TypingBlock& b, TypingState state, int steps) {
        if (b.journalId == 1)
            progress.push_back({state, steps});
    });
    queue.Add({1, measurements.first, true, false});
    queue.Add({2, measurements.second, true, false});
    EXPECT_EQ(before, expected.substr(0, static_cast<std::size_t>(k)));
    EXPECT_EQ(queue.Waiting(), 2u);

    // Held while our window is active, whatever the queue's retries do meanwhile.
    RunEvents(400);
    EXPECT_EQ(ReadFile(log), before);
    EXPECT_EQ(ours.text().toStdString(), "");
    counting->afterKey = nullptr;

    ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", receiverWindow}), 0);
    EXPECT_EQ(Received(expected.size()), expected);
    EXPECT_EQ(queue.Waiting(), 0u);
    EXPECT_EQ(ours.text().toStdString(), "");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(),
              std::make_pair(TypingState::Typed, static_cast<int>(measurements.first.size())));
}

// After the first key, inside a text, on a separator (the first Tab is key 6), on "A" (key 13,
// typed with Shift), and before the block separator (key 20, the last of the first block).
INSTANTIATE_TEST_SUITE_P(AfterKey, FocusMovesMidBlock, testing::Values(1, 3, 6, 13, 19));

} // namespace

namespace {

// Killed after the 8th key (inside "-1.20", the third step): the journal says stopped at step 2,
// and "Type again" types the block whole.
TEST_F(TypingIntoReceiver, KilledMidBlockTheJournalShowsTheStepReachedAndTypeAgainTypesItWhole) {
    Watchdog watchdog(120);
    const std::string file = dir.File("journal.sqlite");
    QProcess driver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    driver.setProcessEnvironment(environment);
    driver.start(TYPING_DRIVER, {QString::fromStdString(file), "8"});
    ASSERT_TRUE(driver.waitForStarted());
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    while (!output.contains("key 8") && timer.elapsed() < EventBoundMs) {
        driver.waitForReadyRead(100);
        output += driver.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("key 8")) << output.toStdString();
    driver.kill(); // SIGKILL
    driver.waitForFinished();
    const std::string prefix = std::string(DriverBlockText).substr(0, 8);
    ASSERT_EQ(Received(8), prefix);

    Journal journal;
    ASSERT_TRUE(journal.Open(file));
    std::vector<MeasurementRecord> page = journal.Page(0, 10);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].state, TypingState::Stopped);
    EXPECT_EQ(page[0].stepsTyped, 2);
    EXPECT_EQ(page[0].steps, DriverBlock());

    DriverSeparators separators;
    TypingQueue queue(separators.Get());
    queue.SetProgressHandler(JournalProgress(journal));
    queue.Add({page[0].id, page[0].steps, true, true});
    EXPECT_EQ(Received(prefix.size() + std::string(DriverBlockText).size()),
              prefix + DriverBlockText);
    EXPECT_EQ(journal.Get(page[0].id)->state, TypingState::Typed);
    EXPECT_EQ(journal.Get(page[0].id)->typedAgain, 1);
}

} // namespace
