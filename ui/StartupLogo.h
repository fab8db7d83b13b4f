// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window shown while the program starts: the logo picture, centred on the screen.

#include "platform/Dialogs.h"
#include "platform/Misc.h"
#include "platform/TextControls.h"

#include <memory>

// The window as it is laid out: off the screen until placed, one picture control larger than
// any picture.
class ModelessDialogSTARTUPLOGO : public ModelessDialog {
public:
    explicit ModelessDialogSTARTUPLOGO(Window* parent);
    ~ModelessDialogSTARTUPLOGO() override;

protected:
    Bitmap picture;
    std::unique_ptr<FixedBitmap> pictureControl;
};

// Not shown by its constructor; clicks on it do nothing.
class StartupLogo : public ModelessDialogSTARTUPLOGO {
public:
    explicit StartupLogo(Window* parent);
    ~StartupLogo() override;
    const FixedBitmap& GetPictureControl() const { return *pictureControl; }
};
