// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message boxes: each is brought to the front when it is made.

#include "platform/MessageBox.h"

class MyErrorBox : public ErrorBox {
public:
    MyErrorBox(Window* parent, int style, const std::string& message)
        : ErrorBox(parent, style, message) {
        ToTop();
    }
    ~MyErrorBox() override = default;
};

class MyInfoBox : public InfoBox {
public:
    MyInfoBox(Window* parent, const std::string& message) : InfoBox(parent, message) { ToTop(); }
    ~MyInfoBox() override = default;
};

class MyQueryBox : public QueryBox {
public:
    MyQueryBox(Window* parent, int style, const std::string& message)
        : QueryBox(parent, style, message) {
        ToTop();
    }
    ~MyQueryBox() override = default;
};
