// SPDX-License-Identifier: GPL-3.0-or-later
// What the operator is told of characters that could not be typed: once each, in a box that
// waits until no measurement is being typed, since a box in the middle of one would take the
// focus from the application receiving the rest.

#include "app/KeyboardNotice.h"
#include "platform/Keyboard.h"
#include "platform/Responder.h"
#include "text/Text.h"

#include <QCoreApplication>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace {

void RunEventsFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(KeyboardProblems, AreToldOnceEachBetweenMeasurements) {
    Text::LoadText(TARVOLIN_SOURCE_DIR "/lng/TRVL1.lng");
    TakeKeyboardProblems();
    ScriptedResponder responder;
    bool typing = true;
    WatchKeyboardProblems(nullptr, [&typing] { return typing; });
    {
        ReportKeyboardProblem("the character ^ is not on the layout");
        ReportKeyboardProblem("the character ^ is not on the layout");
        ReportKeyboardProblem("the character ` is not on the layout");
        RunEventsFor(std::chrono::milliseconds(1200));
        EXPECT_TRUE(responder.Boxes().empty()) << "a box while a measurement is typed";
        typing = false;
    }
    RunEventsFor(std::chrono::milliseconds(1200));
    StopWatchingKeyboardProblems();
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Error);
    EXPECT_EQ(responder.Boxes()[0].text,
              "Some characters were not typed, so the values in question are incomplete in the "
              "application:\n\nthe character ^ is not on the layout\n\nthe character ` is not on the "
              "layout");
    // Said once per run: the same problem again tells nothing new.
    ReportKeyboardProblem("the character ^ is not on the layout");
    EXPECT_TRUE(TakeKeyboardProblems().empty());
    Text::FreeResources();
}

} // namespace
