// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls of the output setup dialog resource: the lists of available and selected
// functions with the buttons that move functions between them, the three separator lists and
// the label check box.

#include "platform/Buttons.h"
#include "platform/Dialogs.h"
#include "platform/ListBox.h"
#include "platform/TextControls.h"

class ModalDialogSETUP : public ModalDialog {
public:
    static constexpr unsigned short ResId = 256;

    explicit ModalDialogSETUP(Window* parent);
    ~ModalDialogSETUP() override;

    // Named after the resource's ids; declared in the order the keyboard visits them.
    FixedText fixedText7;       // heading of the available list
    MultiListBox multiListBox2; // available functions, in catalogue order
    PushButton pushButton1;     // ">>": add the marked available functions
    PushButton pushButton2;     // "<<": remove the marked selected functions
    FixedText fixedText2;       // heading of the selected list
    MultiListBox multiListBox1; // selected functions, in output order
    FixedText fixedText6;       // block separator label
    ListBox listBox1;           // block separator, after a whole measurement
    FixedText fixedText4;       // function separator label
    ListBox listBox3;           // function separator, after each function
    FixedText fixedText3;       // value separator label
    ListBox listBox4;           // value separator, between the values of one function
    CheckBox checkBox45;        // type each function's name before its values
};
