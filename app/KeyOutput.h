#pragma once
// Keystroke output: characters and keys typed into the application that has the keyboard focus,
// never into our own windows.

#include <string>

// One key event of the virtual key.
void SendKeyEvent(unsigned char virtualKey, bool keyUp);
// Types one key with its modifiers: low byte the virtual key, high byte the shift state
// (1 Shift, 2 Ctrl, 6 Ctrl+Alt, 7 Shift+Ctrl+Alt; any other state types the bare key). Switches
// Caps Lock off first; drops the key while a window of ours is active.
void TypeKey(unsigned short keyCode);
// The character (8-bit, current code page) with the key that types it on the current layout.
void TypeChar(char character);
void TypeText(const std::string& text);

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
