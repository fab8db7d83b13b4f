// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's numeric entry field: a text field holding one value inside a range, checked
// while the user types, with a spin button that steps through "round" values.

#include <memory>

#include "platform/TextControls.h"

class NumEditor : public Edit {
public:
    // Width in digits decides the field's size; the spin button and an empty label follow it.
    NumEditor(Window* parent, int x, int y, int widthInDigits);
    ~NumEditor() override;

    // The value is not re-clamped.
    void SetRange(float minimum, float maximum);
    // Also the value that a wrong entry falls back to.
    void SetValue(float value);
    float GetValue() const { return value; }
    // Steps by 1 instead of the ladder.
    void SetIntegerMode(bool on) { integerMode = on; }
    void EnableSpin(bool enable) { spinDisabled = !enable; }
    // Called after every change of the value.
    void SetChangeHdl(Handler handler) { changeHdl = std::move(handler); }

    // The value with up to three decimals, without trailing zeros.
    virtual void ShowValue();

    void Show() override;
    void Hide() override;
    void Enable(bool enable = true) override;

    SpinButton& Spin() { return *spin; }
    FixedText& Label() { return *label; }

private:
    void Modified();
    void EditDone();
    void Step(bool up);
    void Changed();

    std::unique_ptr<SpinButton> spin;
    std::unique_ptr<FixedText> label;
    bool integerMode = false;
    float value = 0;
    float minimum = -1000000;
    float maximum = 1000000;
    float lastValid = 0;
    bool edited = false;
    bool spinDisabled = false;
    Handler changeHdl;
};
