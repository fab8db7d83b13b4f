// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about box: the logo picture, then what the program is (version, build date, licence and
// the libraries it runs on) and an OK button. A click on the picture ends it with 1, OK (Enter,
// Space) with 1, Escape and the window's close button with 0.

#include "platform/Buttons.h"
#include "platform/Dialogs.h"
#include "platform/MessageParent.h"
#include "platform/Misc.h"
#include "platform/TextControls.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A picture control that ends its dialog with 1 when a mouse button goes down on it.
class MyFixedBitmap : public FixedBitmap {
public:
    explicit MyFixedBitmap(ModalDialog* dialog);
    void MouseButtonDown(const MouseEvent& event) override;

private:
    ModalDialog* dialog;
};

// A library the about box names, with its version.
struct AboutLibrary {
    std::string name;
    std::string version;
};

// The toolkit first, then every library added; a part of the program that links one (the
// journal's database, for instance) adds it once at start. Adding a name twice keeps one line.
void AddAboutLibrary(const std::string& name, const std::string& version);
std::vector<AboutLibrary> AboutLibraries();

class Logo : public ModalDialog, private RegisterTopWindow {
public:
    // Centred on the parent, on the screen without one. The text goes to a label that stays
    // hidden.
    Logo(Window* parent, const std::string& text);
    ~Logo() override;
    const MyFixedBitmap& GetPictureControl() const { return *pictureControl; }
    const FixedText& GetLabel() const { return *label; }
    // Version, build date, licence and libraries, one paragraph each.
    const FixedText& GetDetails() const { return *details; }
    const OKButton& GetOKButton() const { return *okButton; }

private:
    Bitmap picture;
    std::unique_ptr<MyFixedBitmap> pictureControl;
    std::unique_ptr<FixedText> label;
    std::unique_ptr<FixedText> details;
    std::unique_ptr<OKButton> okButton;
};
