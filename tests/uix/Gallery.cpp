// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the bitmap buttons, a balloon and the logo windows for screenshots (HACKING.md):
//   ui_gallery bar|buttons|startlogo|about [country code, 1 or 49]
// "bar": every standard kind enabled and disabled; "buttons": the main window's three buttons
// with balloon help (hover one to see its balloon). Runs until closed.

#include "platform/Application.h"
#include "platform/Resources.h"
#include "text/Text.h"
#include "ui/KVBitmapButtonBar.h"
#include "ui/KVBitmapButtonImages.h"
#include "ui/Logo.h"
#include "ui/StartupLogo.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Shows one of four sample views, picked by the first argument, and runs an event loop until it is
// closed. main creates the QApplication before any window, then sets the resource folder and loads
// the texts, since the views take their images and texts from these. Each view is a local object,
// so its event loop has to end before the function returns. The values here are the single bits
// from 2^0 to 2^21, one for each standard button.
constexpr unsigned long Kinds[] = {
    0x1,   0x2,    0x4,    0x8,    0x10,   0x20,    0x40,    0x80,    0x100,   0x200,    0x400,
    0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x200000};

int ShowBar(QApplication& qt) {
    WorkWindow window;
    window.SetText("Standard buttons");
    // 22 rows of 30 with a margin of 10 at both ends give 680; in width, the second bar ends at
    // 175 + 145 = 320, leaving 20.
    window.SetOutputSizePixel(340, 10 + 22 * 30 + 10);
    KVBitmapButtonBar enabled(&window, {10, 10}, {145, 30}, false);
    KVBitmapButtonBar disabled(&window, {175, 10}, {145, 30}, false);
    for (unsigned long kind : Kinds) {
        enabled.AddStandardButton(kind, [] {});
        disabled.AddStandardButton(kind, [] {})->DisableButton();
    }
    window.Show();
    return qt.exec();
}

int ShowMainButtons(QApplication& qt) {
    WorkWindow window;
    window.SetText("Main window buttons");
    window.SetOutputSizePixel(520, 160);
    const Color background = window.GetBackgroundColor();
    // The main window's balloon texts, in the language loaded.
    const TextSegment texts("MyWorkWindow");
    KVBitmapButtonBar bar(&window, {10, 10}, {90, 90}, true);
    bar.AddButton([] {}, LoadImage(ImageResource::DisconnectedDevice, background))
        ->SetBalloonText(texts[0]);
    bar.AddButton([] {}, LoadImage(ImageResource::Calibration, background))
        ->SetBalloonText(texts[18]);
    bar.GetButton(1)->DisableButton();
    bar.AddButton([] {}, LoadImage(ImageResource::GuidedSetup, background))
        ->SetBalloonText(texts[21]);
    bar.AddButton([] {}, LoadImage(ImageResource::ConnectedDevice, background))
        ->SetBalloonText(texts[0]);
    bar.AddButton([] {}, LoadImage(ImageResource::Calibration, background))
        ->SetBalloonText(texts[18]);
    window.Show();
    return qt.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    Application app;
    const std::string mode = argc > 1 ? argv[1] : "bar";
    const std::string country = argc > 2 ? argv[2] : "1";
    SetResourceFolder(TARVOLIN_STAGE_DIR "/bin");
    // The code becomes part of the file names: 49 loads KORVAT49.lng and TRVL49.lng.
    Text::LoadText(TARVOLIN_STAGE_DIR "/LNG/KORVAT" + country + ".lng");
    Text::LoadText(TARVOLIN_STAGE_DIR "/LNG/TRVL" + country + ".lng");
    if (mode == "bar")
        return ShowBar(qt);
    if (mode == "buttons")
        return ShowMainButtons(qt);
    if (mode == "startlogo") {
        StartupLogo logo(nullptr);
        logo.Show();
        return qt.exec();
    }
    if (mode == "about") {
        Logo about(nullptr, "");
        // Execute runs its own event loop, so qt.exec is not needed; its result becomes the exit
        // code.
        return about.Execute();
    }
    // Any other mode ends here with 2, after the texts were loaded.
    std::fprintf(stderr, "usage: %s bar|buttons|startlogo|about [1|49]\n", argv[0]);
    return 2;
}
