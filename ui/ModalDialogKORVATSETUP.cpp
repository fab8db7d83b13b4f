// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ModalDialogKORVATSETUP.h"

#include "ui/ShowControls.h"

namespace {

// A closed drop-down list is one line high; the list opens to fit its entries.
constexpr int DropDownHeight = 24;

} // namespace

// Each control gets this dialog as its parent. Members are constructed in the order the header
// declares them, whatever order stands here, so a new control must be placed properly there. Only
// M1 and M2 have their captions already.
ModalDialogKORVATSETUP::ModalDialogKORVATSETUP(Window* parent)
    : ModalDialog(parent), fixedText10(this), listBox10(this, true), fixedText11(this),
      fixedText8(this, "M1:"), listBox3(this, true), fixedText12(this, "M2:"), listBox4(this, true),
      fixedText1(this), listBox1(this, true), checkBox2(this), fixedText2(this), checkBox1(this),
      fixedText3(this), fixedText4(this), fixedText5(this), fixedText7(this), listBox7(this, true),
      fixedText6(this), edit1(this) {
    SetSizePixel(Width, Height);
    ShowAt(fixedText10, 15, 190, 270, 20);
    ShowAt(listBox10, 90, 215, 100, DropDownHeight);
    ShowAt(fixedText11, 15, 260, 270, 20);
    // The label ends level with its list: 289 + 20 and 285 + 24 are both 309. The M2 row does the
    // same at 339.
    ShowAt(fixedText8, 50, 289, 35, 20);
    ShowAt(listBox3, 90, 285, 100, DropDownHeight);
    ShowAt(fixedText12, 50, 319, 35, 20);
    ShowAt(listBox4, 90, 315, 100, DropDownHeight);
    ShowAt(fixedText1, 15, 360, 255, 20);
    ShowAt(listBox1, 50, 385, 140, DropDownHeight);
    ShowAt(checkBox2, 290, 95, 330, 20);
    ShowAt(fixedText2, 310, 115, 310, 20);
    ShowAt(checkBox1, 290, 140, 330, 20);
    ShowAt(fixedText3, 290, 190, 320, 24);
    ShowAt(fixedText4, 290, 215, 105, 24);
    // The label before it ends at 290 + 105 = 395, which leaves 70 pixels for the averaging count;
    // this class creates no control there.
    ShowAt(fixedText5, 465, 215, 155, 24);
    ShowAt(fixedText7, 290, 260, 320, 20);
    ShowAt(listBox7, 395, 285, 215, DropDownHeight);
    ShowAt(fixedText6, 290, 355, 305, 20);
    ShowAt(edit1, 290, 385, 320, 24);
}

ModalDialogKORVATSETUP::~ModalDialogKORVATSETUP() = default;
