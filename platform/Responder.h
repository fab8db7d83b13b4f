// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scripted interaction for tests: a responder installed here sees every message box and every
// modal dialog instead of a person. Without a responder everything is real.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

class ModalDialog;

struct BoxRecord {
    BoxKind kind;
    int style;
    std::string title;
    std::string text;
    Window* parent;
};

class Responder {
public:
    virtual ~Responder() = default;
    // Answers a box with one of its buttons.
    virtual short AnswerBox(const BoxRecord& box) = 0;
    // Acts on a dialog in place of the user; returns its result. Returning false from
    // HandlesDialog runs the dialog for real.
    virtual bool HandlesDialog(ModalDialog& dialog) { return false; }
    virtual short RunDialog(ModalDialog& dialog) { return 0; }
};

void SetResponder(Responder* responder);
Responder* GetResponder();

// The usual test responder: records every box and answers it from a queue of buttons; with the
// queue empty it presses the first button of the style (OK or Yes). Dialog actions are taken
// from a queue of functions that act on the dialog and return its result.
class ScriptedResponder : public Responder {
public:
    ScriptedResponder();
    ~ScriptedResponder() override;

    void QueueAnswer(short button) { answers.push_back(button); }
    void QueueDialog(std::function<short(ModalDialog&)> action) {
        dialogActions.push_back(std::move(action));
    }

    const std::vector<BoxRecord>& Boxes() const { return boxes; }
    std::vector<std::string> Texts() const;
    void ClearBoxes() { boxes.clear(); }
    int DialogCount() const { return dialogs; }

    short AnswerBox(const BoxRecord& box) override;
    bool HandlesDialog(ModalDialog& dialog) override { return !dialogActions.empty(); }
    short RunDialog(ModalDialog& dialog) override;

private:
    Responder* previous;
    std::vector<BoxRecord> boxes;
    std::deque<short> answers;
    std::deque<std::function<short(ModalDialog&)>> dialogActions;
    int dialogs = 0;
};
