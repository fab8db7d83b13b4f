#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Tick.h"
#include "ui/BalloonWindow.h"
#include "ui/KVBitmapButton.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

TEST(Balloon, PlacementBesideAboveAndInsideTheWindow) {
    struct Case {
        const char* what;
        Point button;
        Size buttonSize;
        Size balloon;
        Size main;
        Point expected;
    };
    const Case cases[] = {
        {"right of the three-quarter point, over the lower edge", {10, 10}, {90, 90}, {100, 20},
         {400, 300}, {77, 94}},
        {"near the right edge: left of the quarter point", {300, 10}, {90, 90}, {100, 20},
         {400, 300}, {222, 94}},
        {"near the bottom: above the button", {10, 200}, {90, 90}, {100, 20}, {400, 300},
         {77, 186}},
        {"exactly at the bottom limit stays below", {10, 171}, {90, 90}, {100, 20}, {400, 300},
         {77, 255}},
        {"never left of or above the window", {0, 0}, {20, 20}, {100, 30}, {100, 40}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Point at = BalloonPosition(c.button, c.buttonSize, c.balloon, c.main);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

// Runs actions as user events, posted when the stepped clock reaches their time, so that they
// arrive inside the balloon delay like a person's events would.
class SteppedApp : public Application {
public:
    SteppedApp() {
        SetTickSource([this] {
            ++calls;
            const unsigned long now = calls / 4; // several reads per millisecond
            for (auto& [time, action] : pending)
                if (now >= time && action) {
                    due[next] = std::move(action);
                    action = nullptr;
                    PostUserEvent(next++);
                }
            return now;
        });
    }
    ~SteppedApp() override { SetTickSource(nullptr); }
    unsigned long Now() const { return calls / 4; }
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
    void TearDown() override { HideBalloon(); }

    SteppedApp app;
    WorkWindow main;
    KVBitmapButton button{&main, Bitmap(), {10, 10}, {90, 90}};
    KVBitmapButton other{&main, Bitmap(), {110, 10}, {90, 90}};
    const MouseEvent inside{40, 40, false};
};

TEST_F(BalloonHelp, ShowsAfterTheDelay) {
    Hover(button, inside);
    ASSERT_NE(GetBalloon(), nullptr);
    EXPECT_GE(app.Now(), KVBitmapButton::BalloonDelay);
    EXPECT_LT(app.Now(), KVBitmapButton::BalloonDelay + 10);
    EXPECT_TRUE(GetBalloon()->IsVisible());
    EXPECT_EQ(GetBalloon()->GetParent(), &main);
    EXPECT_EQ(GetBalloon()->GetX(), 10 + 67);
    EXPECT_EQ(GetBalloon()->GetY(), 10 + 90 - 6);
}

TEST_F(BalloonHelp, AMoveOnTheButtonStartsTheDelayAgain) {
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
        {"leaving the button", [](KVBitmapButton& b, Window&) { b.MouseMove({95, 40, false}); }},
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
        EXPECT_LT(app.Now(), start + KVBitmapButton::BalloonDelay) << c.what;
        main.Enable();
        // The button is ready for the next hover.
        const unsigned long again = app.Now();
        Hover(button, inside);
        EXPECT_NE(GetBalloon(), nullptr) << c.what;
        EXPECT_GE(app.Now(), again + KVBitmapButton::BalloonDelay) << c.what;
        HideBalloon();
    }
}

TEST_F(BalloonHelp, APressQueuedBehindTheMoveShowsNone) {
    const unsigned long start = app.Now();
    button.MouseMove(inside);
    button.MouseButtonDown({40, 40, true});
    Application::Reschedule();
    EXPECT_EQ(GetBalloon(), nullptr);
    EXPECT_LT(app.Now(), start + 10);
}

TEST_F(BalloonHelp, PressingClickingOrLeavingHidesAShownBalloon) {
    const std::function<void()> events[] = {
        [this] { button.MouseButtonDown({}); },
        [this] { button.Click(); },
        [this] { button.MouseMove({-1, 40, false}); },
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
    EXPECT_EQ(app.Now(), shownAt); // no second delay ran
}

TEST_F(BalloonHelp, NoTextNoBalloon) {
    button.SetBalloonText("");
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
        button.Click();
    });
    button.Click();
    EXPECT_EQ(clicks, 1);
    button.Click();
    EXPECT_EQ(clicks, 2);
}

} // namespace
