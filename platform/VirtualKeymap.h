// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keymap of our own virtual keyboard on Wayland: every character of the code page on a key
// of its own, so that typing never depends on the layout the user has chosen.

#include <array>
#include <string>

struct VirtualKeymap {
    // XKB keymap text (format XKB_V1) as a compositor compiles it.
    std::string text;
    // The XKB keycode of each virtual key; 0 where the virtual key has none.
    std::array<unsigned short, 256> keycodeOfVk{};
    // What ScanChar answers for each character: the virtual key in the low byte, the shift state
    // in the high byte; -1 where the code page has no character.
    std::array<short, 256> scanOfChar{};
};

// codePoints: the Unicode code point of each byte of the code page, 0 where it has none.
// Letters a to z sit on the keys A to Z with their capitals on the shift level, as on any
// layout, so that the Caps Lock and Shift rules of the key output hold; digits sit on 0 to 9;
// every other character gets a key of its own at the first level.
VirtualKeymap BuildVirtualKeymap(const std::array<unsigned, 256>& codePoints);
