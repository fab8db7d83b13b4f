// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The separator keys and Caps Lock through the key output, as the Wayland typing tests check them
// on every route.

#include "app/KeyOutput.h"
#include "platform/Keyboard.h"

#include <gtest/gtest.h>
#include <string>

// Types Return, Tab and the cursor keys, then switches Caps Lock on and types "aB": the key output
// switches it off before the next key, so case stays as sent. Returns what a receiver that writes
// keys as a terminal sends them gets for it.
inline std::string TypeSeparatorKeysAndCapsLock(KeyboardBackend& keyboard) {
    TypeKey(VK::Return);
    TypeKey(VK::Tab);
    TypeKey(VK::Left);
    TypeKey(VK::Right);
    TypeKey(VK::Up);
    TypeKey(VK::Down);
    TypeKey(VK::Capital);
    EXPECT_TRUE(keyboard.IsCapsLockOn());
    TypeText("aB");
    EXPECT_FALSE(keyboard.IsCapsLockOn());
    return "\r\t\x1b[D\x1b[C\x1b[A\x1b[BaB";
}
