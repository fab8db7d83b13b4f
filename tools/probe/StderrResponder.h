// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the message boxes of the layers below on standard error: each box is printed and
// taken as OK, a question as Cancel, so that nothing waits for a person.

#include "platform/Responder.h"

class StderrResponder : public Responder {
public:
    short AnswerBox(const BoxRecord& box) override;
};
