// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal message boxes. Execute blocks in a nested loop and returns the button pressed.

#include <string>

#include "platform/BoxStyle.h"

class Window;

// The texts of the boxes' buttons in the language of the program; an empty text keeps the
// toolkit's own (English without its translations).
struct BoxButtonTexts {
    std::string ok, cancel, yes, no;
};
void SetBoxButtonTexts(BoxButtonTexts texts);

class MessBox {
public:
    MessBox(Window* parent, int style, const std::string& title, const std::string& message);
    virtual ~MessBox();
    short Execute();
    void ToTop() { toTop = true; }
    BoxKind GetKind() const { return kind; }
    int GetStyle() const { return style; }
    const std::string& GetTitle() const { return title; }
    const std::string& GetMessText() const { return message; }
    Window* GetParent() const { return parent; }

protected:
    MessBox(BoxKind kind, Window* parent, int style, const std::string& title,
            const std::string& message);

private:
    BoxKind kind;
    Window* parent;
    int style;
    std::string title;
    std::string message;
    bool toTop = false;
};

class InfoBox : public MessBox {
public:
    InfoBox(Window* parent, const std::string& message);
};
class ErrorBox : public MessBox {
public:
    ErrorBox(Window* parent, int style, const std::string& message);
};
class WarningBox : public MessBox {
public:
    WarningBox(Window* parent, int style, const std::string& message);
};
class QueryBox : public MessBox {
public:
    QueryBox(Window* parent, int style, const std::string& message);
};
