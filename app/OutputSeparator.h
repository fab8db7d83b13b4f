#pragma once
// The configurable separator keys typed between values, after each function and after a whole
// measurement, and the count of separator keys that the move-back separators return over.

#include "app/KeyOutput.h"

#include <string>
#include <vector>

// Separator keys typed since the count was last reset (application-wide, 0 at start).
int GetSeparatorKeyCount();
void SetSeparatorKeyCount(int count);

class OutputSeparator {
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
    OutputSeparator(const std::string& name, bool persistent);

    // Stores the code, and when persistent writes it to the settings at once.
    void SetCode(int code);
    int GetCode() const { return code; }
    const std::string& GetName() const { return name; }
    bool IsPersistent() const { return persistent; }
    // The display name of the current code.
    std::string GetCodeText() const;
    // The keys of the code, with the separator key count changed as typing them changes it:
    // taken once per separator typed, so that typing can stop between them and go on later.
    std::vector<KeyStroke> TakeKeys();
    // Types the keys of the code.
    void Emit();

private:
    std::string name;
    int code;
    bool persistent;
};
