#pragma once
// The about box: the logo picture, titled by whoever runs it. A click on the picture ends it
// with 1; the window's close button ends it with 0.

#include "platform/Dialogs.h"
#include "platform/MessageParent.h"
#include "platform/Misc.h"
#include "platform/TextControls.h"

#include <memory>
#include <string>

// A picture control that ends its dialog with 1 when a mouse button goes down on it.
class MyFixedBitmap : public FixedBitmap {
public:
    explicit MyFixedBitmap(ModalDialog* dialog);
    void MouseButtonDown(const MouseEvent& event) override;

private:
    ModalDialog* dialog;
};

class Logo : public ModalDialog, private RegisterTopWindow {
public:
    // Centred on the parent, on the screen without one. The text goes to a label that stays
    // hidden.
    Logo(Window* parent, const std::string& text);
    ~Logo() override;
    const MyFixedBitmap& GetPictureControl() const { return *pictureControl; }
    const FixedText& GetLabel() const { return *label; }

private:
    Bitmap picture;
    std::unique_ptr<MyFixedBitmap> pictureControl;
    std::unique_ptr<FixedText> label;
};
