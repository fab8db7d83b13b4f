// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Push buttons, the OK and Cancel buttons of a modal dialog, bitmap buttons and check boxes.

#include "platform/WindowBase.h"

#include <string>

class ModalDialog;
class Bitmap;

// Window styles of controls.
constexpr long WB_DEFBUTTON = 0x0100; // the dialog's default button

class Button : public Window {
public:
    void SetClickHdl(Handler handler);
    // Runs the click handler. The toolkit's clicks arrive here, so a derived button may wrap it.
    virtual void Click();
    // Acts as if the user clicked the enabled button (a check box also toggles).
    void UserClick();

protected:
    Button(Window* parent, QWidget* widget);
    Handler clickHdl;
};

class PushButton : public Button {
public:
    explicit PushButton(Window* parent, const std::string& text = "");
    void SetDefault(bool isDefault = true);
};

// Ends its modal dialog with a result (OK 1, Cancel 0) unless a click handler is set.
class OKButton : public PushButton {
public:
    explicit OKButton(ModalDialog* dialog, const std::string& text = "OK");
};
class CancelButton : public PushButton {
public:
    explicit CancelButton(ModalDialog* dialog, const std::string& text = "Cancel");
};

// A push button that shows a bitmap, and the same bitmap when disabled: the program draws its
// own disabled look. Its text is not shown; a "~" in it marks the mnemonic key (Alt+key clicks).
class BitmapButton : public Button {
public:
    explicit BitmapButton(Window* parent, long style = 0);
    void SetBitmap(const Bitmap& bitmap);
    void SetText(const std::string& text) override;
    std::string GetText() const override;

private:
    std::string text;
};

class CheckBox : public Button {
public:
    explicit CheckBox(Window* parent, const std::string& text = "");
    void Check(bool checked = true);
    bool IsChecked() const;
};
