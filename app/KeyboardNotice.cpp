// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeyboardNotice.h"

#include "app/Boxes.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardDesktops.h"
#include "platform/Timer.h"
#include "text/Text.h"

#include <memory>

namespace {
// Tells the operator about limits and failures of keyboard output. A limitation is shown at most
// once per run, guarded by this flag, while reported problems are collected by a timer that shows
// them when the typing callback says nothing is under way. Both entry points first install the
// consent notice, and all state lives in these file-level variables.
bool told = false;
// Problems are told between measurements: a box in the middle of one would take the focus from
// the application that receives the rest of it.
constexpr unsigned long ProblemPollMs = 500;
std::unique_ptr<Timer> problemTimer;
Window* problemParent = nullptr;
std::function<bool()> typingNow;
Window* consentParent = nullptr;
} // namespace

std::string KeyboardLimitationText(const std::string& reason) {
    // When keystrokes reach no application at all, the wording comes from another text group than
    // when they reach some.
    if (GetKeyboardReach() == KeyboardReach::Nowhere) {
        TextSegment texts("KeyboardRoutes");
        return texts[0] + "\n\n(" + reason + ")\n\n" + texts[1];
    }
    TextSegment texts("Keyboard");
    return texts[0] + "\n\n(" + reason + ")\n\n" + texts[1];
}

// The desktop portal's dialog is about to appear: the operator learns first why.
void InstallConsentNotice(Window* parent) {
    consentParent = parent;
    SetKeyboardConsentNotice([](const std::string& reason) {
        MyInfoBox box(consentParent, TextSegment("KeyboardRoutes")[3] + "\n\n(" + reason + ")");
        box.Execute();
    });
}

void TellKeyboardLimitationOnce(Window* parent) {
    if (told)
        return;
    InstallConsentNotice(parent);
    // Called after the consent notice is installed, so a request for consent raised by this call
    // already finds it.
    GetKeyboard();
    const std::string reason = KeyboardLimitation();
    if (reason.empty())
        return;
    // Set before the box runs, so a second call made while it is open shows nothing. An empty
    // reason leaves the flag alone, and a later call asks again.
    told = true;
    MyInfoBox box(parent, KeyboardLimitationText(reason));
    box.Execute();
}

std::string KeyboardProblemsText(const std::vector<std::string>& problems) {
    std::string text = TextSegment("KeyboardRoutes")[2];
    for (const std::string& problem : problems)
        text += "\n\n" + problem;
    return text;
}

void WatchKeyboardProblems(Window* parent, std::function<bool()> typing) {
    InstallConsentNotice(parent);
    problemParent = parent;
    typingNow = std::move(typing);
    // A repeated call replaces parent and callback but keeps the running timer.
    if (problemTimer)
        return;
    problemTimer = std::make_unique<Timer>();
    problemTimer->ChangeTimeout(ProblemPollMs);
    problemTimer->SetTimeoutHdl([](Timer* timer) {
        // While typing goes on the problems are not fetched, so they wait for a later poll. A
        // missing callback counts as not typing.
        if (!typingNow || !typingNow()) {
            const std::vector<std::string> problems = TakeKeyboardProblems();
            if (!problems.empty()) {
                MyErrorBox box(problemParent, WB_OK, KeyboardProblemsText(problems));
                box.Execute();
            }
        }
        // Restarted only after a box has been closed, so the next poll is timed from then.
        timer->Start();
    });
    problemTimer->Start();
}

void StopWatchingKeyboardProblems() {
    problemTimer.reset();
    problemParent = nullptr;
    typingNow = nullptr;
    consentParent = nullptr;
}
