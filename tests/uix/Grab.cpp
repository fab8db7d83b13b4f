// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the whole screen of the current display as a PNG file, for screenshots where
// ImageMagick's import is not installed:  ui_grab FILE.png [X Y WIDTH HEIGHT]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: %s FILE.png [X Y WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    // The screen in device pixels, whatever scale the caller's environment asks of programs.
    qunsetenv("QT_SCALE_FACTOR");
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    // The whole screen without a rectangle.
    const auto number = [&](int i, int whole) { return argc == 6 ? std::atoi(argv[i]) : whole; };
    if (!screen || !screen->grabWindow(0, number(2, 0), number(3, 0), number(4, -1), number(5, -1))
                        .save(argv[1])) {
        std::fprintf(stderr, "%s: the screen could not be saved to %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
