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
    ShowAt(fixedText7, 14, 49, 197, 41);
    ShowAt(multiListBox2, 15, 101, 175, 335);
    ShowAt(fixedText2, 251, 49, 197, 42);
    ShowAt(multiListBox1, 250, 101, 175, 335);
    ShowAt(pushButton1, 200, 241, 40, 25);
    ShowAt(pushButton2, 200, 276, 40, 25);
    ShowAt(fixedText6, 468, 169, 157, 30);
    ShowAt(listBox1, 470, 200, 145, 180);
    ShowAt(fixedText4, 470, 234, 155, 33);
    ShowAt(listBox3, 470, 270, 145, 180);
    ShowAt(fixedText3, 470, 310, 158, 25);
    ShowAt(listBox4, 469, 340, 145, 180);
    ShowAt(checkBox45, 470, 390, 163, 58);
}

ModalDialogSETUP::~ModalDialogSETUP() = default;
