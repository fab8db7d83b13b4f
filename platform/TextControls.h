// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed texts and pictures, group frames, edit fields, and the numeric and date fields.

#include "platform/WindowBase.h"

#include <string>

class QString;
class Bitmap;

class FixedText : public Window {
public:
    explicit FixedText(Window* parent, const std::string& text = "");
};

class GroupBox : public Window {
public:
    explicit GroupBox(Window* parent, const std::string& text = "");
};

class FixedBitmap : public Window {
public:
    explicit FixedBitmap(Window* parent);
    void SetBitmap(const Bitmap& bitmap);
};

class Edit : public Window {
public:
    explicit Edit(Window* parent, bool multiLine = false);
    // Called on every change of the text by the user.
    void SetModifyHdl(Handler handler);
    // Called when the user completes an edit: Return, or the field loses the focus.
    void SetEditDoneHdl(Handler handler);
    void SetReadOnly(bool readOnly = true);
    void SetMaxTextLen(int length);
    void SetText(const std::string& text) override;
    std::string GetText() const override;
    // For a text that mixes program wording (converted by the caller) with symbols that the
    // code page lacks.
    void SetUtf8Text(const std::string& text);
    // Act as if the user typed the text in place of the field's content, or left the field.
    void UserType(const std::string& text);
    void UserLeave();

private:
    void SetQText(const QString& text);

    bool multiLine;
    Handler modifyHdl;
    Handler editDoneHdl;
};

// Two small arrow buttons above each other; a press, and each repeat while it is held, calls
// the handler of its direction.
class SpinButton : public Window {
public:
    explicit SpinButton(Window* parent);
    void SetUpHdl(Handler handler);
    void SetDownHdl(Handler handler);
    // The Up and Down keys in the field step as the arrows do, so the keyboard alone suffices.
    void StepWithArrowKeysOf(Window& field);
    // Act as if the user pressed an arrow.
    void Up();
    void Down();

private:
    Handler upHdl;
    Handler downHdl;
};

struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;
    bool operator==(const CalendarDate&) const = default;
};

// A date entry field in the locale's short date format, with a drop-down calendar.
class DateField : public Window {
public:
    explicit DateField(Window* parent);
    // An impossible date leaves the field unchanged.
    void SetDate(const CalendarDate& date);
    CalendarDate GetDate() const;
};

class SpinField : public Window {
public:
    explicit SpinField(Window* parent);
    void SetMin(long value);
    void SetMax(long value);
    void SetValue(long value);
    long GetValue() const;
    void SetModifyHdl(Handler handler);

private:
    Handler modifyHdl;
};
