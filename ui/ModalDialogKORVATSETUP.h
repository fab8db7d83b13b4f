// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls of the settings dialog resource 10047, at their pixel positions. The texts are
// set by the dialog class that uses it.

#include "platform/Buttons.h"
#include "platform/Dialogs.h"
#include "platform/ListBox.h"
#include "platform/TextControls.h"

class ModalDialogKORVATSETUP : public ModalDialog {
public:
    static constexpr unsigned short ResId = 10047;
    static constexpr int Width = 640, Height = 470;

    explicit ModalDialogKORVATSETUP(Window* parent);
    ~ModalDialogKORVATSETUP() override;

    // Named after the resource's ids, in the resource's order.
    FixedText fixedText10; // colour system
    ListBox listBox10;
    FixedText fixedText11; // test illuminants for metamerism
    FixedText fixedText8;  // M1
    ListBox listBox3;
    FixedText fixedText12; // M2
    ListBox listBox4;
    FixedText fixedText1; // language
    ListBox listBox1;
    CheckBox checkBox2; // unused
    FixedText fixedText2;
    CheckBox checkBox1;   // measurement started at the instrument
    FixedText fixedText3; // heading of the averaging row
    FixedText fixedText4; // before the averaging count
    FixedText fixedText5; // after the averaging count
    FixedText fixedText7; // white calibration
    ListBox listBox7;
    FixedText fixedText6; // user name
    Edit edit1;
};
