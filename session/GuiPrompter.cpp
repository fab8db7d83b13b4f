// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/GuiPrompter.h"

#include "platform/GuiThread.h"
#include "platform/MessageBox.h"

// Swaps itself in as the current prompter and hands calls to its predecessor, waiting for answers
// but not for busy or beep signals.
GuiPrompter::GuiPrompter() : shower(CurrentPrompter()) {
    SetPrompter(this);
}

GuiPrompter::~GuiPrompter() {
    SetPrompter(&shower);
}

short GuiPrompter::Ask(const Prompt& prompt) {
    short answer = RET_CANCEL;
    RunOnGuiThread([&] { answer = shower.Ask(prompt); });
    return answer;
}

void GuiPrompter::Busy(bool on) {
    // Captures the shower rather than this, so the posted call does not need this object to be
    // still alive.
    PostToGuiThread([prompter = &shower, on] { prompter->Busy(on); });
}

void GuiPrompter::Beep() {
    PostToGuiThread([prompter = &shower] { prompter->Beep(); });
}
