// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ModalDialogSETUP.h"

#include "ui/ShowControls.h"

ModalDialogSETUP::ModalDialogSETUP(Window* parent)
    : ModalDialog(parent), fixedText7(this, "Available functions:"), multiListBox2(this),
      pushButton1(this, ">>"), pushButton2(this, "<<"), fixedText2(this, "Selected functions:"),
      multiListBox1(this), fixedText6(this, "Block separator:"), listBox1(this, true),
      fixedText4(this, "Function separator:"), listBox3(this, true),
      fixedText3(this, "Value separator:"), listBox4(this, true),
      checkBox45(this, "label functions") {
    // The resource's own texts; the dialog sets its wording over them.
    SetText("Setup");
    SetSizePixel(640, 480);
    // The lists take the width below the button bar; under them one row per separator, its
    // label as wide as the longest and its list as wide as the longest key name, then (in the
    // derived dialog) two lines of preview.
    ShowAt(fixedText7, 15, 78, 270, 20);
    ShowAt(multiListBox2, 15, 101, 270, 225);
    ShowAt(pushButton1, 295, 180, 40, 25);
    ShowAt(pushButton2, 295, 215, 40, 25);
    ShowAt(fixedText2, 345, 78, 280, 20);
    ShowAt(multiListBox1, 345, 101, 280, 225);
    ShowAt(fixedText6, 15, 340, 185, 20);
    ShowAt(listBox1, 205, 336, 250, 180);
    ShowAt(fixedText4, 15, 368, 185, 20);
    ShowAt(listBox3, 205, 364, 250, 180);
    ShowAt(fixedText3, 15, 396, 185, 20);
    ShowAt(listBox4, 205, 392, 250, 180);
    ShowAt(checkBox45, 465, 336, 170, 26);
}

ModalDialogSETUP::~ModalDialogSETUP() = default;
