// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way that code below the window layer (the instrument procedures, the colour names)
// shows a question or a message, switches the wait cursor or beeps. It never opens a box itself:
// it asks the current prompter, which may show the box on the calling thread (the default) or
// hand it to the GUI thread and wait for the answer.

#include <string>

#include "platform/BoxStyle.h"

// Which window a box belongs to, as the procedure that asks knows it.
enum class PromptOwner {
    MessageParent, // the innermost open dialog, else the application window
    AppWindow,     // the application window
    None,          // no window
};

struct Prompt {
    BoxKind kind = BoxKind::Message;
    int style = WB_OK;
    std::string title; // empty: the application's name
    std::string text;
    PromptOwner owner = PromptOwner::MessageParent;
    bool toTop = false; // raise the box above every window
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the box and waits for its answer: RET_OK, RET_CANCEL, RET_YES or RET_NO.
    virtual short Ask(const Prompt& prompt) = 0;
    // Switches the wait cursor on or off; calls nest.
    virtual void Busy(bool on) = 0;
    virtual void Beep() = 0;
};

// Installs the prompter that every later question goes to; null puts back the default, which
// shows the box at once on the calling thread (answered by the test responder when one is set).
// The prompter must outlive its installation.
void SetPrompter(Prompter* prompter);
Prompter& CurrentPrompter();

// Shorthands for the current prompter.
short AskUser(BoxKind kind, int style, const std::string& title, const std::string& text,
              PromptOwner owner = PromptOwner::MessageParent, bool toTop = false);

// The wait cursor for the length of an operation, put back however it ends.
class BusyIndicator {
public:
    BusyIndicator() = default;
    ~BusyIndicator() {
        if (shown)
            CurrentPrompter().Busy(false);
    }
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

    void Show() {
        if (!shown) {
            CurrentPrompter().Busy(true);
            shown = true;
        }
    }

private:
    bool shown = false;
};
