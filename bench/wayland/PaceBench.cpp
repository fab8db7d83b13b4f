// SPDX-License-Identifier: GPL-3.0-or-later
// Types the content of a file (8-bit, windows-1252) through GNOME's remote desktop or KDE's fake
// input with a chosen least time between key events, to find the pace the compositor takes
// without cutting off the receiving client. Prints the steady clock's seconds when typing started
// and ended.
//   tarvolin_pacebench gnome|kde TEXTFILE PACE_MICROSECONDS
// (WAYLAND_DISPLAY and DBUS_SESSION_BUS_ADDRESS name the desktop)

#include "app/KeyOutput.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardDesktops.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tarvolin_pacebench gnome|kde TEXTFILE PACE_MICROSECONDS\n");
        return 2;
    }
    const bool gnome = std::string(argv[1]) == "gnome";
    std::ifstream in(argv[2], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QApplication app(argc, argv);
    std::string whyNot;
    const std::chrono::microseconds pace(std::atol(argv[3]));
    auto keyboard = gnome ? OpenGnomeKeyboard(nullptr, &whyNot, nullptr, pace)
                          : OpenKdeKeyboard(nullptr, &whyNot, nullptr, pace);
    if (!keyboard) {
        std::fprintf(stderr, "tarvolin_pacebench: %s\n", whyNot.c_str());
        return 1;
    }
    SetKeyboardBackend(keyboard.get());
    auto now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    const double start = now();
    TypeText(text);
    const double end = now();
    SetKeyboardBackend(nullptr);
    std::printf("start %.6f\nend %.6f\n", start, end);
    std::fflush(stdout);
    return 0;
}
