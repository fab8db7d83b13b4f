// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OutputSeparator.h"

#include "app/KeyOutput.h"
#include "platform/Keyboard.h"

namespace {

int separatorKeyCount = 0;

// Codes Enter to Down: a character typed through its key, or up to two virtual keys.
struct ForwardKeys {
    char character;
    unsigned char keys[2];
};
constexpr ForwardKeys forwardKeys[] = {
    {13, {}},        {' ', {}},        {'.', {}},       {';', {}},
    {',', {}},       {9, {}},          {0, {VK::Home}}, {0, {VK::Home, VK::Down}},
    {0, {VK::Left}}, {0, {VK::Right}}, {0, {VK::Up}},   {0, {VK::Down}},
};

// Codes BackLeftThenDown to BackUp: the arrow typed as many times as the count, then the final
// key (if any).
struct MoveBackKeys {
    unsigned char arrow;
    unsigned char final;
};
constexpr MoveBackKeys moveBackKeys[] = {
    {VK::Left, VK::Down}, {VK::Up, VK::Right}, {VK::Left, 0}, {VK::Up, 0}};

} // namespace

int GetSeparatorKeyCount() {
    return separatorKeyCount;
}

void SetSeparatorKeyCount(int count) {
    separatorKeyCount = count;
}

std::vector<KeyStroke> OutputSeparator::TakeKeys() {
    std::vector<KeyStroke> keys;
    const int code = GetCode();
    if (code >= Enter && code <= Down) {
        const ForwardKeys& forward = forwardKeys[code];
        if (forward.character != 0)
            keys.push_back({KeyStroke::Character, static_cast<unsigned char>(forward.character)});
        for (unsigned char key : forward.keys)
            if (key != 0)
                keys.push_back({KeyStroke::Key, key});
        ++separatorKeyCount;
    } else if (code >= BackLeftThenDown && code <= BackUp) {
        const MoveBackKeys& back = moveBackKeys[code - BackLeftThenDown];
        for (int i = 0; i < separatorKeyCount; ++i)
            keys.push_back({KeyStroke::Key, back.arrow});
        separatorKeyCount = 0;
        if (back.final != 0)
            keys.push_back({KeyStroke::Key, back.final});
    }
    // Nothing, and any other code: no key, the count unchanged.
    return keys;
}

void OutputSeparator::Emit() {
    KeyOutputBurst burst;
    for (const KeyStroke& key : TakeKeys())
        TypeStroke(key);
}
