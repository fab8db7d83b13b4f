// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/InternalError.h"
#include "platform/MessageParent.h"
#include "platform/Responder.h"
#include "platform/Tick.h"
#include "platform/Timer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Exercises the application services: internal error boxes, the parent window for messages, posted
// events, timers and waiting. An Application object exists in the tests that need one, and this
// one keeps the numbers of the user events it receives, in order of arrival. Events and timer
// expiries reach their handlers only while something runs the loop, be it Reschedule,
// WaitMilliseconds or Execute.
class RecordingApp : public Application {
public:
    void UserEvent(unsigned long event, void*) override { events.push_back(event); }
    std::vector<unsigned long> events;
};

TEST(Services, FormatLocationJoinsTheLabels) {
    EXPECT_EQ(FormatLocation("kvapp", "May 14 2002", "12:08:00", 205),
              "Module: kvapp   Date: May 14 2002   Time: 12:08:00   Line: 205");
}

TEST(Services, CheckPointerReportsOnlyANullPointer) {
    RecordingApp app;
    WorkWindow main;
    ScriptedResponder responder;
    int object = 0;
    CheckPointer(&object, "kvapp", "May 14 2002", "12:08:00", 714);
    // A valid pointer must pass without a box, so the single box counted below comes from the null
    // pointer.
    EXPECT_TRUE(responder.Boxes().empty());
    CheckPointer(nullptr, "kvapp", "May 14 2002", "12:08:00", 714);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Error);
    EXPECT_EQ(responder.Boxes()[0].style, WB_OK);
    // No dialog is registered here, so the box falls back to the main window as its parent.
    EXPECT_EQ(responder.Boxes()[0].parent, &main);
    EXPECT_EQ(responder.Boxes()[0].text,
              "Internal ERROR!\n\nPOINTER -> NULL\nModule: kvapp   Date: May 14 2002   Time: "
              "12:08:00   Line: 714");
}

// Each RegisterTopWindow makes its dialog the message parent for its own lifetime. The scopes end
// in reverse order, and each end must bring back the window that was current before: inner, outer,
// then main.
TEST(Services, MessageParentFollowsNestedDialogs) {
    RecordingApp app;
    WorkWindow main;
    EXPECT_EQ(GetMessageParent(), &main);
    ModalDialog outerDialog(&main);
    {
        RegisterTopWindow outer(&outerDialog);
        EXPECT_EQ(GetMessageParent(), &outerDialog);
        ModalDialog innerDialog(&outerDialog);
        {
            RegisterTopWindow inner(&innerDialog);
            EXPECT_EQ(GetMessageParent(), &innerDialog);
        }
        EXPECT_EQ(GetMessageParent(), &outerDialog);
    }
    EXPECT_EQ(GetMessageParent(), &main);
}

TEST(Services, UserEventsArriveInPostingOrderThroughReschedule) {
    RecordingApp app;
    app.PostUserEvent(3);
    app.PostUserEvent(1000);
    app.PostUserEvent(0);
    Application::Reschedule();
    EXPECT_EQ(app.events, (std::vector<unsigned long>{3, 1000, 0}));
}

TEST(Services, WaitMillisecondsKeepsEventsFlowing) {
    RecordingApp app;
    Timer timer;
    bool fired = false;
    // The 10 ms timeout lies well within the 60 ms wait, so the timer can fire only if the wait
    // keeps dispatching.
    timer.ChangeTimeout(10);
    timer.SetTimeoutHdl([&](Timer*) { fired = true; });
    timer.Start();
    const unsigned long start = GetTickCount();
    WaitMilliseconds(60);
    EXPECT_GE(GetTickCount() - start, 60u);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(timer.IsActive()); // one expiry per Start
}

TEST(Services, WaitMillisecondsRunsAcrossTheWrapOfTheTickCount) {
    // The clock steps 1 ms per read from 40 ms before the wrap of the 32-bit count.
    unsigned long now = 0xFFFFFFFFul - 40;
    // Each read advances the clock by 1, so the count reaches 0xFFFFFFFF at the 41st read and
    // wraps after it, in the middle of the 100 ms wait. A comparison with a precomputed end time
    // would fail there.
    SetTickSource([&now] { return now++; });
    WaitMilliseconds(100);
    // The source refers to the local counter, so it is taken out before the test ends.
    SetTickSource(nullptr);
    // The mask makes the difference valid across the wrap. The upper bound of 103 leaves room for
    // a few extra reads of the clock.
    const unsigned long elapsed = (now - (0xFFFFFFFFul - 40)) & 0xFFFFFFFFul;
    EXPECT_GE(elapsed, 100u);
    EXPECT_LE(elapsed, 103u);
}

TEST(Services, TimerStopCancelsTheExpiry) {
    RecordingApp app;
    Timer timer;
    int fired = 0;
    timer.ChangeTimeout(5);
    timer.SetTimeoutHdl([&](Timer*) { ++fired; });
    timer.Start();
    timer.Stop();
    // Waits well past the 5 ms timeout, so a timer that was still running would have fired.
    WaitMilliseconds(30);
    EXPECT_EQ(fired, 0);
}

TEST(Services, QuitBeforeExecuteEndsTheLoopAtOnce) {
    RecordingApp app;
    app.PostUserEvent(7);
    app.Quit();
    app.Execute(); // returns without running the loop, instead of hanging
    EXPECT_TRUE(app.events.empty()) << "the first loop dispatched events";
    bool quitFired = false;
    Timer quit;
    quit.ChangeTimeout(10);
    quit.SetTimeoutHdl([&](Timer*) {
        quitFired = true;
        app.Quit();
    });
    quit.Start();
    app.Execute(); // the pending quit was used up: this loop runs until the timer ends it
    EXPECT_TRUE(quitFired);
    // Event 7 was posted before the first Execute, stayed queued through it and was delivered by
    // the second loop.
    EXPECT_EQ(app.events, std::vector<unsigned long>{7});
}

} // namespace
