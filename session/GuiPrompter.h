// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The prompter of the instrument session: a box asked for on the worker thread is shown on the
// GUI thread by the prompter that was current before (the window's boxes, or a test's
// responder), and the worker waits for the answer. Installed for its lifetime.

#include "platform/Prompter.h"

class GuiPrompter : public Prompter {
public:
    GuiPrompter();
    ~GuiPrompter() override;
    GuiPrompter(const GuiPrompter&) = delete;
    GuiPrompter& operator=(const GuiPrompter&) = delete;

    // Cancel when the program ends before the box could be shown or answered.
    short Ask(const Prompt& prompt) override;
    void Busy(bool on) override;
    void Beep() override;

private:
    Prompter& shower;
};
