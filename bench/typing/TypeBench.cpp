// SPDX-License-Identifier: GPL-3.0-or-later
// Types the content of a file (8-bit, windows-1252) into the focused X client with TypeText and
// prints the steady clock's seconds when typing started and ended.
//   tarvolin_typebench TEXTFILE

#include "app/KeyOutput.h"
#include "platform/Keyboard.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvolin_typebench TEXTFILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QApplication app(argc, argv);
    // Opening the system's keyboard (a session, a keymap) is not typing.
    GetKeyboard();
    const double start = Now();
    TypeText(text);
    const double end = Now();
    std::printf("start %.6f\nend %.6f\n", start, end);
    std::fflush(stdout);
    return 0;
}
