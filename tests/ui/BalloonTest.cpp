// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Tick.h"
#include "platform/PopupWindow.h"
#include "platform/TextFit.h"
#include "platform/StatusBar.h"
#include "platform/TextControls.h"
#include "ui/BalloonWindow.h"
#include "ui/KVBitmapButton.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Checks where a help balloon is placed, when it appears over a bitmap button and what cancels or
// hides it. Placement is tested as pure arithmetic through BalloonPosition; the rest runs real
// windows under SteppedApp, whose clock advances only when it is read. A hover sends a pointer
// move and then one turn of the event loop, in which the delay passes. Events scheduled on the
// stepped clock land inside that delay, so the tests can tell a wait that ended early from one
// that ran out.
TEST(Balloon, PlacementUnderTheButtonInsideTheScreenAndClearOfTheStatusBar) {
    const Rect screen{0, 0, 1280, 1024};
    const Rect button{200, 110, 90, 90}; // on the screen
    struct Case {
        const char* what;
        Rect button;
        Size balloon;
        std::vector<Rect> keepClear;
        Point expected;
    };
    // The expected points follow from a gap of 4 and centring on the button. In the first case the
    // centre is 200 + 45 = 245, less half of 120 gives x 185, and the button's bottom 200 + 4
    // gives y 204. With the bar at 210 to 230, a balloon at 204 to 228 would overlap it, so it
    // moves to 230 + 4 = 234. At the right edge, 1265 - 60 = 1205 would end at 1325, so x is held
    // at 1280 - 120 = 1160.
    const Case cases[] = {
        {"centred under the button", button, {120, 24}, {}, {185, 204}},
        {"under the status bar that lies under the button",
         button,
         {120, 24},
         {{100, 210, 420, 20}},
         {185, 234}},
        {"at the screen's left edge", {0, 110, 40, 40}, {120, 24}, {}, {0, 154}},
        {"at the screen's right edge", {1250, 110, 30, 30}, {120, 24}, {}, {1160, 144}},
        {"above where the screen ends below", {200, 980, 90, 30}, {120, 24}, {}, {185, 952}},
        {"above when the status bar leaves no room below",
         {200, 900, 90, 90},
         {120, 24},
         {{100, 994, 420, 20}},
         {185, 872}},
        {"taller than the room above and below: inside the screen",
         {200, 10, 90, 1000},
         {120, 50},
         {},
         {185, 0}},
    };
    // Going above happens when nothing fits below: with the button at 980 to 1010 the balloon
    // would end at 1014 + 24 = 1038, past 1024, so it goes to 980 - 4 - 24 = 952. In the last case
    // above would be 10 - 4 - 50 = -44, which is held at 0, even though the balloon then covers
    // the button.
    for (const Case& c : cases) {
        const Point at = BalloonPosition(c.button, c.balloon, screen, c.keepClear);
        EXPECT_EQ(at, c.expected) << c.what << ": " << at.x << "," << at.y;
    }
}

// Runs actions as user events, posted when the stepped clock reaches their time, so that they
// arrive inside the balloon delay like a person's events would.
class SteppedApp : public Application {
public:
    SteppedApp() {
        // Each read of the clock is what moves it, so a loop that waits by reading the tick makes
        // its own time pass, and 2000 reads make 500 ms without any real waiting.
        SetTickSource([this] {
            ++calls;
            const unsigned long now = calls / 4; // several reads per millisecond
            for (auto& [time, action] : pending)
                if (now >= time && action) {
                    // The action is stored under its number before that number is posted, so
                    // UserEvent can find it. Clearing the entry in pending keeps later reads from
                    // posting it again, as the entry itself stays in the map.
                    due[next] = std::move(action);
                    action = nullptr;
                    PostUserEvent(next++);
                }
            return now;
        });
    }
    // The tick source captures this, so it has to be taken out before the object goes.
    ~SteppedApp() override { SetTickSource(nullptr); }
    // Computes the time without counting a read, so that asking for it in a check does not move
    // the clock.
    unsigned long Now() const { return calls / 4; }
    // The time is absolute on the stepped clock, so callers add Now() for a time relative to the
    // present. A time already reached is posted at the next read.
    void At(unsigned long time, std::function<void()> action) {
        pending.emplace(time, std::move(action));
    }
    void UserEvent(unsigned long event, void*) override {
        if (auto found = due.find(event); found != due.end())
            found->second();
    }

private:
    unsigned long calls = 0;
    unsigned long next = 1;
    std::multimap<unsigned long, std::function<void()>> pending;
    std::map<unsigned long, std::function<void()>> due;
};

class BalloonHelp : public testing::Test {
protected:
    // A pointer move and the event loop's turn after it, in which the delay runs.
    static void Hover(KVBitmapButton& target, const MouseEvent& event) {
        target.MouseMove(event);
        Application::Reschedule();
    }

    void SetUp() override {
        main.SetOutputSizePixel(400, 300);
        main.Show();
        button.SetBalloonText("Connect the instrument");
        other.SetBalloonText("Calibrate");
    }
    // The balloon has the button as its parent, so it is hidden before the fixture's members are
    // destroyed.
    void TearDown() override { HideBalloon(); }

    // Declared first, so that it is built before the windows and destroyed after them, and the
    // stepped clock is in place as long as they exist.
    SteppedApp app;
    WorkWindow main;
    KVBitmapButton button{&main, Bitmap(), {10, 10}, {90, 90}};
    KVBitmapButton other{&main, Bitmap(), {110, 10}, {90, 90}};
    // Relative to the button that gets the event, so the same point serves both buttons.
    const MouseEvent inside{40, 40, false};
};

TEST_F(BalloonHelp, ShowsAfterTheDelay) {
    Hover(button, inside);
    ASSERT_NE(GetBalloon(), nullptr);
    EXPECT_GE(app.Now(), KVBitmapButton::BalloonDelay);
    EXPECT_LT(app.Now(), KVBitmapButton::BalloonDelay + 10);
    EXPECT_TRUE(GetBalloon()->IsVisible());
    EXPECT_EQ(GetBalloon()->GetParent(), &button);
}

// The balloon as shown, against its button, the screen and the window's status bar; a long
// text wraps inside the padding.
TEST_F(BalloonHelp, ShowsUnderItsButtonInsideTheScreenAndClearOfTheStatusBar) {
    StatusBar bar(&main);
    // The buttons end at 10 + 90 = 100, and the gap of 4 would put the balloon at 104, right on
    // the bar. Only a balloon moved below the bar passes the check for overlap.
    bar.SetPosSizePixel(0, 104, 400, 20); // right under the buttons
    bar.Show();
    // The text is Latin-1, one byte for each umlaut. A hex escape takes in every hex digit after
    // it, so a letter from a to f must not follow one directly; t and h end it here.
    const std::string longText =
        "Verbindung zum Messger\xE4t herstellen oder trennen; ohne Messger\xE4t die Schnittstelle "
        "und das Ger\xE4t w\xE4hlen, damit die Ausgabe u. a. in die Tabelle geht";
    for (const std::string& text : {std::string("Connect the instrument"), longText}) {
        SCOPED_TRACE(text);
        button.SetBalloonText(text);
        Hover(button, inside);
        ASSERT_NE(GetBalloon(), nullptr);
        const Rect balloon = ScreenRect(*GetBalloon());
        const Rect at = ScreenRect(button);
        const Rect screen = ScreenBounds(button);
        EXPECT_GE(balloon.y, at.Bottom()) << "under the button";
        EXPECT_LT(balloon.x, at.x + at.width / 2);
        EXPECT_GT(balloon.Right(), at.x + at.width / 2);
        EXPECT_GE(balloon.x, screen.x);
        EXPECT_GE(balloon.y, screen.y);
        EXPECT_LE(balloon.Right(), screen.Right());
        EXPECT_LE(balloon.Bottom(), screen.Bottom());
        EXPECT_FALSE(balloon.Intersects(ScreenRect(bar))) << "the status bar stays readable";
        const FixedText& label = GetBalloon()->GetLabel();
        EXPECT_GE(label.GetX(), BalloonWindow::Padding);
        // This limit and the next allow one pixel over: the right padding may be a pixel short and
        // the label a pixel wider than MaxTextWidth.
        EXPECT_LE(label.GetX() + label.GetWidth() + BalloonWindow::Padding - 1, balloon.width);
        EXPECT_LE(label.GetWidth(), BalloonWindow::MaxTextWidth + 1);
        EXPECT_GE(label.GetHeight(), WrappedTextHeight(label, text, label.GetWidth()));
        EXPECT_LE(label.GetY() + label.GetHeight(), balloon.height);
        HideBalloon();
    }
    // Guards the test's own input: one line stays below one and a half text heights and two lines
    // exceed them, so a text that no longer wraps is noticed.
    EXPECT_GT(WrappedTextHeight(button, longText, BalloonWindow::MaxTextWidth),
              button.GetTextHeight() * 3 / 2)
        << "the long text needs more than one line";
}

TEST_F(BalloonHelp, AMoveOnTheButtonStartsTheDelayAgain) {
    // 500 has to be less than BalloonDelay, or the balloon would be up before the move arrives.
    app.At(500, [this] { button.MouseMove({50, 50, false}); });
    Hover(button, inside);
    ASSERT_NE(GetBalloon(), nullptr);
    EXPECT_GE(app.Now(), 500 + KVBitmapButton::BalloonDelay);
}

TEST_F(BalloonHelp, EveryCancellingEventInsideTheDelayShowsNone) {
    struct Case {
        const char* what;
        std::function<void(KVBitmapButton&, Window&)> event;
    };
    const Case cases[] = {
        {"leaving the button",
         [](KVBitmapButton& b, Window&) {
             b.MouseMove({95, 40, false});
         }},
        {"a mouse button pressed", [](KVBitmapButton& b, Window&) { b.MouseButtonDown({}); }},
        {"a click", [](KVBitmapButton& b, Window&) { b.Click(); }},
        {"the focus lost", [](KVBitmapButton& b, Window&) { b.LoseFocus(); }},
        {"a move while the window is disabled",
         [](KVBitmapButton& b, Window& w) {
             w.Disable();
             b.MouseMove({40, 40, false});
         }},
    };
    for (const Case& c : cases) {
        const unsigned long start = app.Now();
        app.At(start + 500, [&] { c.event(button, main); });
        Hover(button, inside);
        EXPECT_EQ(GetBalloon(), nullptr) << c.what;
        // The wait must end at the event, not run to its full length and then show nothing.
        EXPECT_LT(app.Now(), start + KVBitmapButton::BalloonDelay) << c.what;
        main.Enable();
        // The button is ready for the next hover.
        const unsigned long again = app.Now();
        // The cancelling action was cleared when it was posted, so this hover runs undisturbed and
        // needs a full delay of its own.
        Hover(button, inside);
        EXPECT_NE(GetBalloon(), nullptr) << c.what;
        EXPECT_GE(app.Now(), again + KVBitmapButton::BalloonDelay) << c.what;
        HideBalloon();
    }
}

TEST_F(BalloonHelp, APressQueuedBehindTheMoveShowsNone) {
    const unsigned long start = app.Now();
    button.MouseMove(inside);
    // The press comes before the event loop has had a turn, so the delay must find it at once and
    // give up within 10 ms.
    button.MouseButtonDown({40, 40, true});
    Application::Reschedule();
    EXPECT_EQ(GetBalloon(), nullptr);
    EXPECT_LT(app.Now(), start + 10);
}

TEST_F(BalloonHelp, PressingClickingOrLeavingHidesAShownBalloon) {
    const std::function<void()> events[] = {
        [this] { button.MouseButtonDown({}); },
        [this] { button.Click(); },
        [this] {
            button.MouseMove({-1, 40, false});
        },
        [this] { button.LoseFocus(); },
    };
    for (const auto& event : events) {
        Hover(button, inside);
        ASSERT_NE(GetBalloon(), nullptr);
        event();
        EXPECT_EQ(GetBalloon(), nullptr);
    }
}

TEST_F(BalloonHelp, OnlyOneBalloonAtATime) {
    Hover(button, inside);
    BalloonWindow* first = GetBalloon();
    ASSERT_NE(first, nullptr);
    const unsigned long shownAt = app.Now();
    Hover(other, inside);
    EXPECT_EQ(GetBalloon(), first);
    // Four reads make a millisecond, so equal times leave room for three further reads at most.
    EXPECT_EQ(app.Now(), shownAt); // no second delay ran
}

TEST_F(BalloonHelp, NoTextNoBalloon) {
    button.SetBalloonText("");
    // An empty text counts as no text and is reported as a null pointer, so users of
    // GetBalloonText must expect null.
    EXPECT_EQ(button.GetBalloonText(), nullptr);
    const unsigned long start = app.Now();
    Hover(button, inside);
    EXPECT_EQ(GetBalloon(), nullptr);
    EXPECT_EQ(app.Now(), start);
}

TEST_F(BalloonHelp, AClickDuringItsOwnHandlerIsNotRunAgain) {
    int clicks = 0;
    button.SetClickHdl([&] {
        ++clicks;
        // Without a guard in Click this call would recurse without end. The second click from
        // outside shows that the guard is released once the handler returns.
        button.Click();
    });
    button.Click();
    EXPECT_EQ(clicks, 1);
    button.Click();
    EXPECT_EQ(clicks, 2);
}

} // namespace
