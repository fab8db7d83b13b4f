// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shift, Ctrl and Alt as the caller holds them (Windows terms), and the modifier keys held down
// for them on the device. Ctrl and Alt held together are the third level (AltGr), as Windows
// treats them. Missing modifiers are pressed only right before a key, so that a modifier alone
// never reaches the focused application.

#include "platform/Keyboard.h"

// The keycodes of the device's modifier keys; 0 where the layout has none.
struct ModifierKeycodes {
    unsigned shift = 0, control = 0, alt = 0, level3 = 0;
};

class HeldModifiers {
public:
    // Takes Shift, Ctrl and Alt into what is held; false for any other key. The caller then
    // brings the keys down in line with Sync(false, ...).
    bool Hold(unsigned char virtualKey, bool keyUp) {
        switch (virtualKey) {
        case VK::Shift:
            shiftHeld = !keyUp;
            return true;
        case VK::Control:
            controlHeld = !keyUp;
            return true;
        case VK::Menu:
            altHeld = !keyUp;
            return true;
        default:
            return false;
        }
    }

    // Releases the keys down that are no longer held; with pressMissing also presses the held ones
    // that are not down. press(keycode, pressed) sends one key event.
    template <typename PressKey>
    void Sync(bool pressMissing, const ModifierKeycodes& keycodes, PressKey press) {
        const bool wantLevel3 = controlHeld && altHeld && keycodes.level3;
        struct {
            bool want;
            bool& down;
            unsigned keycode;
        } modifiers[] = {{shiftHeld, shiftDown, keycodes.shift},
                         {controlHeld && !wantLevel3, controlDown, keycodes.control},
                         {altHeld && !wantLevel3, altDown, keycodes.alt},
                         {wantLevel3, level3Down, keycodes.level3}};
        for (auto& modifier : modifiers) {
            if (modifier.down && !modifier.want) {
                press(modifier.keycode, false);
                modifier.down = false;
            } else if (pressMissing && modifier.want && !modifier.down && modifier.keycode) {
                press(modifier.keycode, true);
                modifier.down = true;
            }
        }
    }

private:
    bool shiftHeld = false, controlHeld = false, altHeld = false;
    bool shiftDown = false, controlDown = false, altDown = false, level3Down = false;
};
