// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text that recorded key events type on the recording back-end's US layout: Enter as "\n",
// Tab as "\t", other keys without a character as <Name>.

#include "platform/Keyboard.h"

#include <cstring>
#include <string>
#include <vector>

// Walks the events once with the shift state as its only memory: a key press adds text, a release
// adds nothing, and a key outside the branches below adds its decimal code, so 37 becomes "<37>".
inline std::string RecordedText(const std::vector<RecordingKeyboard::Event>& events) {
    // The three tables run in parallel: the position of a key in oemKeys picks its character. 0xBA
    // stands at index 6 and gives ";", or ":" with Shift held. A key added to one table needs its
    // entry at the same index in the others.
    static const char plain[] = "`-=[]\\;',./";
    static const char shifted[] = "~_+{}|:\"<>?";
    static const unsigned char oemKeys[] = {0xC0, 0xBD, 0xBB, 0xDB, 0xDD, 0xDC,
                                            0xBA, 0xDE, 0xBC, 0xBE, 0xBF};
    static const char shiftedDigits[] = ")!@#$%^&*(";
    std::string text;
    bool shift = false;
    for (const RecordingKeyboard::Event& event : events) {
        const unsigned char key = event.virtualKey;
        if (key == VK::Shift) {
            shift = !event.keyUp;
            continue;
        }
        if (event.keyUp)
            continue;
        if (key >= 'A' && key <= 'Z')
            text += static_cast<char>(shift ? key : key - 'A' + 'a');
        else if (key >= '0' && key <= '9')
            text += shift ? shiftedDigits[key - '0'] : static_cast<char>(key);
        else if (const void* p = std::memchr(oemKeys, key, sizeof oemKeys))
            text += (shift ? shifted : plain)[static_cast<const unsigned char*>(p) - oemKeys];
        else if (key == VK::Space)
            text += ' ';
        else if (key == VK::Tab)
            text += '\t';
        else if (key == VK::Return)
            text += '\n';
        else
            text.append("<").append(std::to_string(key)).append(">");
    }
    return text;
}
