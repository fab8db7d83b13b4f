// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StartupLogo.h"

#include "ui/LogoPicture.h"
#include "ui/PlaceWindow.h"

// Loads the logo picture into one picture control, then sizes the window to it and centres it on
// the screen. The base constructor runs first, so picture and control exist when the derived one
// fits and places the window.
ModelessDialogSTARTUPLOGO::ModelessDialogSTARTUPLOGO(Window* parent)
    : ModelessDialog(parent, false), picture(LoadLogoPicture()),
      pictureControl(std::make_unique<FixedBitmap>(this)) {
    SetPosSizePixel(-1000, 0, 501, 301);
    pictureControl->SetPosSizePixel(0, 0, 1000, 1000);
    pictureControl->SetBitmap(picture);
    pictureControl->Show();
}

ModelessDialogSTARTUPLOGO::~ModelessDialogSTARTUPLOGO() = default;

StartupLogo::StartupLogo(Window* parent) : ModelessDialogSTARTUPLOGO(parent) {
    FitToPicture(*this, *pictureControl, picture);
    PlaceWindow(parent, this, PlaceFlags::CentreOnScreen);
}

StartupLogo::~StartupLogo() = default;
