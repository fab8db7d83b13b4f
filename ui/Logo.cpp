// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Logo.h"

#include "platform/TextFit.h"
#include "text/Text.h"
#include "ui/LogoPicture.h"
#include "ui/PlaceWindow.h"

#include <algorithm>

namespace {

namespace Texts {
// Builds the about dialog from top to bottom: picture, wrapped text with version, licence and
// libraries, then the OK button. Each part's position follows from the height of those above it,
// and the window is sized last to fit. The text is composed once in the constructor, so a library
// registered through AddAboutLibrary shows only in dialogs created afterwards. These constants are
// indices into the "AboutBox" text group.
constexpr int Title = 0;
constexpr int Version = 1;
constexpr int BuiltOn = 2;
constexpr int Licence = 3;
constexpr int Libraries = 4;
constexpr int OK = 5;
} // namespace Texts

// The picture's size when the file is missing, so the texts keep their place.
constexpr int PictureWidth = 481, PictureHeight = 200;
constexpr int Margin = 16;
constexpr int ButtonWidth = 100, ButtonHeight = 30;

// Created on first use, so libraries can be registered even while other static objects are still
// being initialised.
std::vector<AboutLibrary>& AddedLibraries() {
    static std::vector<AboutLibrary> libraries;
    return libraries;
}

std::string DetailsText(const TextSegment& texts) {
    // The version and date macros must be string literals, as they are joined to their neighbours
    // at compile time.
    std::string text = texts[Texts::Version] + " " TARVOLIN_VERSION "\n" + texts[Texts::BuiltOn] +
                       " " TARVOLIN_BUILD_DATE "\n\n" + texts[Texts::Licence] + "\n\n" +
                       texts[Texts::Libraries];
    for (const AboutLibrary& library : AboutLibraries())
        text += "\n" + library.name + " " + library.version;
    return text;
}

} // namespace

void AddAboutLibrary(const std::string& name, const std::string& version) {
    std::vector<AboutLibrary>& libraries = AddedLibraries();
    // A name already registered gets the new version and keeps its place, so repeated calls add no
    // second line.
    const auto known = std::find_if(libraries.begin(), libraries.end(),
                                    [&](const AboutLibrary& l) { return l.name == name; });
    if (known != libraries.end())
        known->version = version;
    else
        libraries.push_back({name, version});
}

std::vector<AboutLibrary> AboutLibraries() {
    // The toolkit heads the list and is not stored with the added ones; the caller gets its own
    // copy.
    std::vector<AboutLibrary> all{{ToolkitName(), ToolkitVersion()}};
    const std::vector<AboutLibrary>& added = AddedLibraries();
    all.insert(all.end(), added.begin(), added.end());
    return all;
}

MyFixedBitmap::MyFixedBitmap(ModalDialog* dialog) : FixedBitmap(dialog), dialog(dialog) {}

void MyFixedBitmap::MouseButtonDown(const MouseEvent& event) {
    FixedBitmap::MouseButtonDown(event);
    // A press anywhere on the picture closes the dialog with result 1. The base class handles the
    // event first, while the dialog is still running.
    dialog->EndDialog(1);
}

Logo::Logo(Window* parent, const std::string& text)
    : ModalDialog(parent), RegisterTopWindow(this), picture(LoadLogoPicture()),
      pictureControl(std::make_unique<MyFixedBitmap>(this)),
      label(std::make_unique<FixedText>(this, text)), details(std::make_unique<FixedText>(this)) {
    TextSegment texts("AboutBox");
    SetText(texts[Texts::Title]);
    // Created in the body rather than the initialiser list because its caption comes from the
    // local text segment.
    okButton = std::make_unique<OKButton>(this, texts[Texts::OK]);

    const int width = picture.IsEmpty() ? PictureWidth : picture.GetWidth();
    const int pictureHeight = picture.IsEmpty() ? PictureHeight : picture.GetHeight();
    pictureControl->SetPosSizePixel(0, 0, width, pictureHeight);
    pictureControl->SetBitmap(picture);
    pictureControl->Show();
    label->SetPosSizePixel(0, 5, 341, 20);
    label->Hide();

    const std::string about = DetailsText(texts);
    const int textWidth = width - 2 * Margin;
    // The height depends on where the lines break, so it is measured at the final width before the
    // control is placed.
    const int textHeight = WrappedTextHeight(*details, about, textWidth);
    details->SetPosSizePixel(Margin, pictureHeight + Margin, textWidth, textHeight);
    details->SetText(about);
    details->Show();

    // With no picture and a text 120 high, the button's top is 200 + 16 + 120 + 16 = 352, its left
    // edge 481 - 16 - 100 = 365, and the window becomes 352 + 30 + 16 = 398 high.
    const int buttonY = pictureHeight + Margin + textHeight + Margin;
    okButton->SetPosSizePixel(width - Margin - ButtonWidth, buttonY, ButtonWidth, ButtonHeight);
    okButton->SetDefault();
    okButton->Show();
    okButton->GrabFocus();
    SetSizePixel(width, buttonY + ButtonHeight + Margin);
    // Without a parent there is nothing to centre on: the screen, and no internal error.
    PlaceWindow(parent, this, parent ? PlaceFlags::CentreOnReference : PlaceFlags::CentreOnScreen);
}

Logo::~Logo() = default;
