// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys go to a recording back-end; the program settings live in a fresh file.

#include "app/OutputSeparator.h"
#include "platform/Keyboard.h"
#include "platform/ProgramSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Events = std::vector<RecordingKeyboard::Event>;

// Key down and key up of each virtual key in turn.
inline Events Taps(const std::vector<unsigned char>& keys) {
    Events events;
    for (unsigned char key : keys) {
        events.push_back({key, false});
        events.push_back({key, true});
    }
    return events;
}

inline Events Concat(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RecordingFixture : public testing::Test {
protected:
    void SetUp() override {
        settingsPath = dir.File("Tarvolin.ini");
        WriteFile(settingsPath, settingsContent);
        OpenProgramSettings(settingsPath);
        SetKeyboardBackend(&keyboard);
        SetSeparatorKeyCount(0);
    }
    void TearDown() override {
        SetKeyboardBackend(nullptr);
        CloseProgramSettings();
    }

    // Settings file content for the next SetUp (set in a derived fixture's constructor).
    std::string settingsContent = "[Settings]\r\n";
    TempDir dir;
    std::string settingsPath;
    RecordingKeyboard keyboard;
};
