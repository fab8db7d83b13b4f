// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard tests under X run against a private Xvfb, started before the QApplication so
// that our own windows are real X windows on it.

#include "tests/keyboard/XTestEnvironment.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {
std::unique_ptr<XvfbServer> server;
}

XvfbServer* TestServer() {
    return server.get();
}

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    // Test discovery only lists the tests and needs no display.
    if (!listing)
        server = std::make_unique<XvfbServer>();
    if (server && server->Ok())
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    else
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int result;
    {
        QApplication app(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    server.reset();
    return result;
}
