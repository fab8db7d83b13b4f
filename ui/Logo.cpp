#include "ui/Logo.h"

#include "ui/LogoPicture.h"
#include "ui/PlaceWindow.h"

MyFixedBitmap::MyFixedBitmap(ModalDialog* dialog) : FixedBitmap(dialog), dialog(dialog) {}

void MyFixedBitmap::MouseButtonDown(const MouseEvent& event) {
    FixedBitmap::MouseButtonDown(event);
    dialog->EndDialog(1);
}

Logo::Logo(Window* parent, const std::string& text)
    : ModalDialog(parent), RegisterTopWindow(this), picture(LoadLogoPicture()),
      pictureControl(std::make_unique<MyFixedBitmap>(this)),
      label(std::make_unique<FixedText>(this, text)) {
    SetPosSizePixel(152, 26, 501, 301);
    pictureControl->SetPosSizePixel(0, 0, 1000, 1000);
    pictureControl->SetBitmap(picture);
    pictureControl->Show();
    label->SetPosSizePixel(0, 5, 341, 20);
    FitToPicture(*this, *pictureControl, picture);
    label->Hide();
    // Without a parent there is nothing to centre on: the screen, and no internal error.
    PlaceWindow(parent, this,
                parent ? PlaceFlags::CentreOnReference : PlaceFlags::CentreOnScreen);
}

Logo::~Logo() = default;
