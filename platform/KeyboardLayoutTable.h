// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which key and level type each character of the code page on a keyboard layout the compositor
// reports, for back-ends that press the seat's own keys (GNOME's remote desktop, KDE's fake input).
// The virtual keys of the key output name those keys: letters and digits the keys of their
// characters, the editing and modifier keys theirs, every other key a spare virtual key.

#include <array>
#include <string>

struct xkb_keymap;

struct KeyboardLayoutTable {
    // What ScanChar answers for each character: virtual key in the low byte, shift state in the
    // high byte (Shift 1, AltGr as Ctrl+Alt 6, both 7); -1 where the layout lacks the character.
    std::array<short, 256> scanOfChar{};
    // The XKB keycode of each virtual key; 0 where the layout has no such key.
    std::array<unsigned short, 256> keycodeOfVk{};
    // The keys that press the third level (AltGr); 0 when the layout has none.
    unsigned short level3Keycode = 0;
    // The name of the layout, as the keymap gives it ("German").
    std::string layoutName;
};

// codePoints: the Unicode code point of each byte of the code page, 0 where it has none. The
// first layout of the keymap is used, Caps Lock taken as off.
KeyboardLayoutTable BuildKeyboardLayoutTable(xkb_keymap* keymap,
                                             const std::array<unsigned, 256>& codePoints);
