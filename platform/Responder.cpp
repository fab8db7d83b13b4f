// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Responder.h"

#include "platform/Dialogs.h"

namespace {
// Holds a plain pointer without owning the responder, so an installed one must be replaced before
// it is destroyed.
Responder* currentResponder = nullptr;
}

void SetResponder(Responder* responder) {
    currentResponder = responder;
}
Responder* GetResponder() {
    return currentResponder;
}

// Saves the responder in place for the destructor to put back, so nested ones must end in reverse
// order of construction.
ScriptedResponder::ScriptedResponder() : previous(GetResponder()) {
    SetResponder(this);
}

ScriptedResponder::~ScriptedResponder() {
    SetResponder(previous);
}

std::vector<std::string> ScriptedResponder::Texts() const {
    std::vector<std::string> texts;
    for (const BoxRecord& box : boxes)
        texts.push_back(box.text);
    return texts;
}

short ScriptedResponder::AnswerBox(const BoxRecord& box) {
    boxes.push_back(box);
    if (!answers.empty()) {
        short answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return (box.style == WB_YES_NO || box.style == WB_YES_NO_DEF_YES) ? RET_YES : RET_OK;
}

short ScriptedResponder::RunDialog(ModalDialog& dialog) {
    ++dialogs;
    // Taken off the queue before it runs, so an action that opens another dialog meets the next
    // entry. The queue must not be empty here, which HandlesDialog tells.
    auto action = std::move(dialogActions.front());
    dialogActions.pop_front();
    return action(dialog);
}
