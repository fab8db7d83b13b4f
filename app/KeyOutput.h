// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keystroke output: characters and keys typed into the application that has the keyboard focus,
// never into our own windows.

#include <cstddef>
#include <string>

// One key event of the virtual key.
void SendKeyEvent(unsigned char virtualKey, bool keyUp);
// Types one key with its modifiers: low byte the virtual key, high byte the shift state
// (1 Shift, 2 Ctrl, 6 Ctrl+Alt, 7 Shift+Ctrl+Alt; any other state types the bare key). Switches
// Caps Lock off first. Where the focus is, is asked anew before every key: while a window of ours
// is active the key is not typed and the result is false, so that a caller can hold the rest
// back instead of losing it.
bool TypeKey(unsigned short keyCode);
// The character (8-bit, current code page) with the key that types it on the current layout.
bool TypeChar(char character);
// The characters from the given one on; the number typed (less than the text's length when a
// window of ours became active).
std::size_t TypeText(const std::string& text, std::size_t from = 0);

// One unit of typing: a character through the key of the current layout, or a key code.
struct KeyStroke {
    enum Kind { Character, Key };
    Kind kind;
    unsigned short code; // the character (8-bit) or the key code of TypeKey
    bool operator==(const KeyStroke&) const = default;
};
bool TypeStroke(const KeyStroke& stroke);

// Keys typed while one of these lives form one burst: the keyboard is read once, the optional
// pause between key events ("KeyDelay" of group "Settings", milliseconds) is read once.
// Every operation above makes its own when none is open.
class KeyOutputBurst {
public:
    KeyOutputBurst();
    ~KeyOutputBurst();
    KeyOutputBurst(const KeyOutputBurst&) = delete;
    KeyOutputBurst& operator=(const KeyOutputBurst&) = delete;
};
