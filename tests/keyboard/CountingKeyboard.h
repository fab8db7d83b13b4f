// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A keyboard back-end that passes everything to another one and runs a hook after each key
// released (modifiers not counted), so that a test can act after the k-th key.

#include "platform/Keyboard.h"

#include <functional>
#include <string>
#include <vector>

class CountingKeyboard : public KeyboardBackend {
public:
    explicit CountingKeyboard(KeyboardBackend& real) : real(real) {}
    void KeyEvent(unsigned char virtualKey, bool keyUp) override {
        real.KeyEvent(virtualKey, keyUp);
        const bool modifier = virtualKey == VK::Shift || virtualKey == VK::Control ||
                              virtualKey == VK::Menu || virtualKey == VK::Capital;
        if (keyUp && !modifier && afterKey)
            afterKey(++keys);
    }
    short ScanChar(unsigned char character) override { return real.ScanChar(character); }
    bool IsCapsLockOn() override { return real.IsCapsLockOn(); }
    void BeginBurst() override { real.BeginBurst(); }
    void EndBurst() override { real.EndBurst(); }
    void PrepareText(const std::string& text) override { real.PrepareText(text); }
    std::vector<unsigned long> FocusChain() const override { return real.FocusChain(); }
    void RefreshFocusChain() override { real.RefreshFocusChain(); }

    std::function<void(int)> afterKey;
    int keys = 0;

private:
    KeyboardBackend& real;
};
