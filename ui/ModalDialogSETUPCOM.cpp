// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ModalDialogSETUPCOM.h"

#include "ui/ShowControls.h"

#include <algorithm>

namespace {

// The rows below the port leave room for the device behind it.
constexpr int Shift = 100;

} // namespace

ModalDialogSETUPCOM::ModalDialogSETUPCOM(Window* parent)
    : ModalDialog(parent), fixedText3(this), listBox5(this, true), fixedText18(this),
      listBox18(this, true), fixedText19(this), fixedText13(this), listBox12(this, true),
      fixedText7(this), listBox7(this, true), fixedText9(this), listBox9(this, true),
      fixedText10(this), listBox10(this, true), fixedText16(this), listBox16(this, true) {
    // Starts at full width; a derived dialog can call LayOut again with a smaller one.
    LayOut(Width);
}

// Every position follows from the width passed in and none from the current layout, so repeated
// calls do not add up.
void ModalDialogSETUPCOM::LayOut(int width) {
    SetSizePixel(width, Height);
    const int across = width - 30; // the rows with the device's name, from margin to margin
    ShowAt(fixedText3, 15, 15, 157, 25);
    // At width 880 the list is 680 wide and ends at 695, leaving 185 for the button bar.
    ShowAt(listBox5, 15, 40, width - 15 - ButtonBarRoom, 180);
    ShowAt(fixedText18, 15, 80, across, 25);
    ShowAt(listBox18, 15, 105, across, 180);
    ShowAt(fixedText19, 15, 135, across, 40);
    ShowAt(fixedText13, 15, 80 + Shift, std::min(460, across), 26);
    // The fixed width holds while the margins allow it: at 880 across is 850 and the list stays
    // 586 wide, at 500 it shrinks to 470.
    ShowAt(listBox12, 15, 110 + Shift, std::min(586, across), 183);
    ShowAt(fixedText7, 15, 160 + Shift, 115, 27);
    ShowAt(listBox7, 150, 160 + Shift, 145, 180);
    ShowAt(fixedText9, 15, 200 + Shift, 109, 27);
    ShowAt(listBox9, 150, 200 + Shift, 145, 180);
    ShowAt(fixedText10, 15, 240 + Shift, 105, 27);
    ShowAt(listBox10, 150, 240 + Shift, 145, 180);
    ShowAt(fixedText16, 15, 278 + Shift, 99, 27);
    ShowAt(listBox16, 150, 280 + Shift, 145, 180);
}

ModalDialogSETUPCOM::~ModalDialogSETUPCOM() = default;
