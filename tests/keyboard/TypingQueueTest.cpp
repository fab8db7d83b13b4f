// SPDX-License-Identifier: GPL-3.0-or-later
// First: the toolkit's "slots" keyword would break it.
#include "text/Text.h"

#include "app/TypingJob.h"
#include "journal/Journal.h"
#include "tests/keyboard/ActivateWindow.h"
#include "tests/keyboard/RecordingFixture.h"

#include <QLineEdit>
#include <functional>
#include <utility>

namespace {

// Drives TypingQueue with the recording keyboard and checks order, bound, status texts and journal
// entries. An active window of our own makes the queue hold its blocks; without one, Add has typed
// the block by the time it returns, so tests can check the keys right after it. The progress and
// status handlers show what the queue reports on the way.
class TypingQueueTest : public RecordingFixture {
protected:
    // The tests compare whole English sentences, so the texts must be loaded before the first of
    // them runs.
    static void SetUpTestSuite() {
        Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/TRVL", 1);
    }

    // The id becomes part of the text so that the recorded keys tell which block was typed: block
    // 3 types "a3" and Enter, recorded as taps of 'A', '3' and Return.
    TypingBlock Block(long long id) {
        std::string text = "a";
        text += std::to_string(id);
        return {id, {TextStep(text), BlockStep()}, true, false};
    }

    OutputSeparator item{"ItemSeparator", false}, function{"FunctionSeparator", false},
        block{"BlockSeparator", false};
};

TEST_F(TypingQueueTest, PastTheBoundTheOldestWaitingAreNotTypedAndTheRestFollowInOrder) {
    QLineEdit ours;
    // Our window must be active before the first Add, or the blocks would be typed instead of
    // waiting.
    ASSERT_TRUE(ActivateWindow(ours));
    // With a bound of 3, adding block 4 pushes out block 1 and adding block 5 pushes out block 2,
    // which leaves 3, 4 and 5.
    TypingQueue queue({item, function, block}, 3);
    std::vector<std::pair<long long, TypingState>> reports;
    queue.SetProgressHandler([&](const TypingBlock& b, TypingState state, int) {
        reports.push_back({b.journalId, state});
    });
    std::vector<std::string> statuses;
    queue.SetStatusHandler([&](const std::string& text) { statuses.push_back(text); });
    for (long long id = 1; id <= 5; ++id)
        queue.Add(Block(id));

    EXPECT_TRUE(keyboard.Events().empty());
    EXPECT_EQ(queue.Waiting(), 3u);
    EXPECT_EQ(queue.StatusText(),
              "3 measurements wait: click into the application that should receive them "
              "2 measurements were not typed because too many waited; they stay in the "
              "measurement list.");
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), queue.StatusText());
    const std::vector<std::pair<long long, TypingState>> dropped = {{1, TypingState::NotTyped},
                                                                    {2, TypingState::NotTyped}};
    // The handler hears of other states too, so the dropped blocks are picked out before
    // comparing.
    std::vector<std::pair<long long, TypingState>> notTyped;
    for (const auto& report : reports)
        if (report.second == TypingState::NotTyped)
            notTyped.push_back(report);
    EXPECT_EQ(notTyped, dropped);

    ours.hide();
    // Lets the toolkit handle the loss of focus before Run decides whether typing may go on.
    QCoreApplication::processEvents();
    EXPECT_TRUE(queue.Run());
    EXPECT_EQ(keyboard.Events(),
              Taps({'A', '3', VK::Return, 'A', '4', VK::Return, 'A', '5', VK::Return}));
    // Typing the waiting blocks clears the whole status, the sentence about the dropped ones
    // included.
    EXPECT_EQ(queue.StatusText(), "");
    EXPECT_EQ(statuses.back(), "");
    EXPECT_EQ(reports.back(), std::make_pair(5LL, TypingState::Typed));
}

TEST_F(TypingQueueTest, OneWaitingMeasurementIsWordedAsOne) {
    QLineEdit ours;
    ASSERT_TRUE(ActivateWindow(ours));
    TypingQueue queue({item, function, block});
    queue.Add(Block(1));
    EXPECT_EQ(queue.StatusText(),
              "1 measurement waits: click into the application that should receive it");
}

// Blocks that arrive while one is being typed (typing processes events) queue behind it; those
// pushed out past the bound are never the one being typed.
TEST_F(TypingQueueTest, BlocksAddedWhileOneIsTypedFollowItAndTheBoundSparesIt) {
    struct HookedKeyboard : RecordingKeyboard {
        std::function<void()> onFirstKey;
        void KeyEvent(unsigned char virtualKey, bool keyUp) override {
            RecordingKeyboard::KeyEvent(virtualKey, keyUp);
            // The hook is emptied before it is called, so it fires once even if the blocks it adds
            // cause more key events. It runs on the key-down of the first 'A', while block 1 is
            // still being typed.
            if (auto hook = std::exchange(onFirstKey, nullptr))
                hook();
        }
    } hooked;
    SetKeyboardBackend(&hooked);
    // The block being typed counts towards the bound of 2. Blocks 1 and 2 fill it, block 3 then
    // pushes out 2, and block 4 pushes out 3, so 1 and 4 are typed.
    TypingQueue queue({item, function, block}, 2);
    std::vector<long long> notTyped;
    queue.SetProgressHandler([&](const TypingBlock& b, TypingState state, int) {
        if (state == TypingState::NotTyped)
            notTyped.push_back(b.journalId);
    });
    hooked.onFirstKey = [&] {
        for (long long id = 2; id <= 4; ++id)
            queue.Add(Block(id));
    };
    queue.Add(Block(1));
    EXPECT_EQ(hooked.Events(), Taps({'A', '1', VK::Return, 'A', '4', VK::Return}));
    EXPECT_EQ(notTyped, (std::vector<long long>{2, 3}));
    EXPECT_EQ(queue.Waiting(), 0u);
}

// Each step reaches the journal as it is typed; "Type again" counts once the block is whole.
TEST_F(TypingQueueTest, TheJournalFollowsEveryStepAndCountsTypeAgain) {
    Journal journal;
    ASSERT_TRUE(journal.Open(dir.File("journal.sqlite")));
    MeasurementRecord record;
    record.steps = {TextStep("1"), ItemStep(), TextStep("2"), BlockStep()};
    const long long id = journal.Add(record);
    TypingQueue queue({item, function, block});
    std::vector<int> stepsSeen;
    auto recordProgress = JournalProgress(journal);
    queue.SetProgressHandler([&](const TypingBlock& b, TypingState state, int steps) {
        // The journal has to be written first, because the next line reads the step count back
        // from it.
        recordProgress(b, state, steps);
        stepsSeen.push_back(journal.Get(id)->stepsTyped);
    });
    queue.Add({id, record.steps, true, false});
    // Two reports come before any step is done, one after each of the four steps, and a last one
    // repeats the 4.
    EXPECT_EQ(stepsSeen, (std::vector<int>{0, 0, 1, 2, 3, 4, 4}));
    EXPECT_EQ(journal.Get(id)->state, TypingState::Typed);
    EXPECT_EQ(journal.Get(id)->typedAgain, 0);
    // The last flag marks the block as typed again, which is what raises typedAgain from 0 to 1.
    queue.Add({id, record.steps, true, true});
    EXPECT_EQ(journal.Get(id)->state, TypingState::Typed);
    EXPECT_EQ(journal.Get(id)->typedAgain, 1);
    // Two runs of four keys, each with a key down and a key up, make 16 events.
    EXPECT_EQ(keyboard.Events().size(), 2u * 2 * 4);
}

} // namespace
