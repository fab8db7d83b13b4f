// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A separator's setting: which kind of separator (the code) is typed between values, after each
// function or after a whole measurement, kept under its own key of group "Settings". The output
// setup dialog edits it; the keystroke output (app/OutputSeparator) types its keys.

#include <string>

class SeparatorSetting {
public:
    // The kinds of separator (the code); their names are the texts of group "Separator".
    enum Code {
        Enter = 0,
        Blank,
        Period,
        Semicolon,
        Comma,
        Tab,
        Home,
        HomeDown,
        Left,
        Right,
        Up,
        Down,
        Nothing,
        BackLeftThenDown,
        BackUpThenRight,
        BackLeft,
        BackUp,
        CodeCount
    };

    // The code is read from key name of group "Settings" ("0", Enter, when missing).
    SeparatorSetting(const std::string& name, bool persistent);

    // Stores the code, and when persistent writes it to the settings at once.
    void SetCode(int code);
    int GetCode() const { return code; }
    const std::string& GetName() const { return name; }
    bool IsPersistent() const { return persistent; }
    // The display name of the current code.
    std::string GetCodeText() const;

private:
    std::string name;
    int code;
    bool persistent;
};
