// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ModalDialogKRITERIEN.h"

#include "platform/Font.h"
#include "platform/Misc.h"
#include "ui/ShowControls.h"

namespace {

// Position and size of a control in application-font units.
struct Place {
    int x, y, width, height;
};

constexpr Place DialogSize{0, 0, 360, 130};
// What a window manager's frame and title bar take, and the smallest font the dialog shrinks to.
constexpr int FrameAllowance = 10;
constexpr int TitleBarAllowance = 30;
constexpr int SmallestFontHeight = 8;

// The resource is laid out in units of the dialog's font: where the program's font would make
// it larger than the screen, the dialog takes a smaller font, so that every control keeps its
// place and size in those units and its text still fits it.
void FitFontToScreen(ModalDialog& dialog) {
    int screenWidth = 0;
    int screenHeight = 0;
    System::GetScreenSizePixel(screenWidth, screenHeight);
    Font font = dialog.GetFont();
    while (font.GetHeight() > SmallestFontHeight &&
           (dialog.AppFontToPixelX(DialogSize.width) > screenWidth - FrameAllowance ||
            dialog.AppFontToPixelY(DialogSize.height) > screenHeight - TitleBarAllowance)) {
        font.SetSize(0, font.GetHeight() - 1);
        dialog.SetFont(font);
    }
}

template <typename Control>
Control& Placed(Control& control, const Place& place, ModalDialog& dialog) {
    ShowAt(control, dialog.AppFontToPixelX(place.x), dialog.AppFontToPixelY(place.y),
           dialog.AppFontToPixelX(place.width), dialog.AppFontToPixelY(place.height));
    return control;
}

} // namespace

ModalDialogKRITERIEN::ModalDialogKRITERIEN(Window* parent, unsigned short resId, bool freeResource)
    : ModalDialog(parent), fixedText1(this, "Datumsbereich:"), fixedText2(this, "bis:"),
      fixedText3(this, "von:"), fixedText8(this, "Bezeichnung:"),
      fixedText9(this, "Zusatzbeschreibung:"), dateField1(this), dateField2(this),
      pushButton3(this, "suchen"), edit64(this), edit2(this) {
    // The resource's own texts; a caller sets its wording over them.
    SetText("ModalDialog");
    FitFontToScreen(*this);
    SetSizePixel(AppFontToPixelX(DialogSize.width), AppFontToPixelY(DialogSize.height));
    Placed(fixedText1, {9, 6, 177, 12}, *this);
    Placed(fixedText2, {117, 21, 32, 12}, *this);
    Placed(fixedText3, {9, 22, 37, 11}, *this);
    Placed(fixedText8, {9, 46, 347, 12}, *this);
    Placed(fixedText9, {9, 83, 229, 12}, *this);
    Placed(dateField1, {49, 22, 51, 17}, *this);
    Placed(dateField2, {155, 22, 51, 17}, *this);
    Placed(pushButton3, {274, 6, 83, 18}, *this);
    Placed(edit64, {9, 62, 349, 15}, *this).SetText("*");
    Placed(edit2, {9, 98, 349, 15}, *this).SetText("*");
}

ModalDialogKRITERIEN::~ModalDialogKRITERIEN() = default;
