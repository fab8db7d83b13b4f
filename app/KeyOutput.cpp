// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeyOutput.h"

#include "platform/SettingsKeys.h"
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/Keyboard.h"
#include "platform/ProgramSettings.h"
#include "platform/Tick.h"

#include <memory>

namespace {

// Turns text and key codes into single key events for the focused application. TypeText calls
// TypeChar, which asks the keyboard for a key code and passes it to TypeKey, which sends the
// events. Each opens a KeyOutputBurst, and these variables let nested bursts share one: the
// outermost reads the delay and creates the KeyboardBurst, and the last to close releases it. They
// are plain globals without a lock, so typing belongs on one thread.
int burstDepth = 0;
unsigned long keyDelayMs = 0;
std::unique_ptr<KeyboardBurst> keyboardBurst;

// Lets the target application receive each event before the next one; with a key delay set,
// also gives slow targets that long.
void AfterKeyEvent() {
    Application::Reschedule();
    if (keyDelayMs > 0)
        WaitMilliseconds(keyDelayMs);
}

void SendAndSettle(unsigned char virtualKey, bool keyUp) {
    SendKeyEvent(virtualKey, keyUp);
    AfterKeyEvent();
}

} // namespace

KeyOutputBurst::KeyOutputBurst() {
    if (burstDepth++ > 0)
        return;
    long delay =
        TextToLong(ReadProgramSettingDefault(SettingsKeys::Settings, SettingsKeys::KeyDelay, "0"));
    // A negative delay counts as none; converted directly to unsigned it would become a huge wait.
    keyDelayMs = delay > 0 ? static_cast<unsigned long>(delay) : 0;
    keyboardBurst = std::make_unique<KeyboardBurst>();
}

KeyOutputBurst::~KeyOutputBurst() {
    if (--burstDepth == 0)
        keyboardBurst.reset();
}

void SendKeyEvent(unsigned char virtualKey, bool keyUp) {
    GetKeyboard().KeyEvent(virtualKey, keyUp);
}

bool TypeKey(unsigned short keyCode) {
    KeyOutputBurst burst;
    KeyboardBackend& keyboard = GetKeyboard();
    // The focus may have moved since the burst began, even between two keys of one text.
    keyboard.RefreshFocusChain();
    if (IsOwnWindowActive())
        return false;
    if (keyboard.IsCapsLockOn()) {
        // A press and release toggles the lock; left on, it would change the case of the letters
        // typed.
        SendAndSettle(VK::Capital, false);
        SendAndSettle(VK::Capital, true);
    }
    // For 0x0641 the state is 6 and the virtual key 0x41, so Ctrl and Alt are held around that
    // key.
    const int shiftState = keyCode >> 8;
    const unsigned char virtualKey = keyCode & 0xFF;
    const bool shift = shiftState == 1 || shiftState == 7;
    const bool control = shiftState == 2 || shiftState == 6 || shiftState == 7;
    const bool alt = shiftState == 6 || shiftState == 7;
    if (shift)
        SendAndSettle(VK::Shift, false);
    if (control)
        SendAndSettle(VK::Control, false);
    if (alt)
        SendAndSettle(VK::Menu, false);
    SendAndSettle(virtualKey, false);
    SendAndSettle(virtualKey, true);
    // Modifiers are released in the reverse order of pressing, after the key itself is up, so none
    // stays held in the target application.
    if (alt)
        SendAndSettle(VK::Menu, true);
    if (control)
        SendAndSettle(VK::Control, true);
    if (shift)
        SendAndSettle(VK::Shift, true);
    return true;
}

bool TypeChar(char character) {
    KeyOutputBurst burst;
    // Sign-extended: a character the layout cannot type (-1) becomes the key code 0xFFFF.
    return TypeKey(
        static_cast<unsigned short>(GetKeyboard().ScanChar(static_cast<unsigned char>(character))));
}

std::size_t TypeText(const std::string& text, std::size_t from) {
    if (from >= text.size())
        return 0;
    // Opened around the whole loop, so the bursts inside TypeChar and TypeKey are nested and do
    // not read the delay again for each character.
    KeyOutputBurst burst;
    GetKeyboard().PrepareText(text.substr(from));
    std::size_t typed = 0;
    for (std::size_t i = from; i < text.size() && TypeChar(text[i]); ++i)
        ++typed;
    // The count lets a caller resume: if "12.5" stops before the point, the result is 2 and the
    // next call starts from 2 characters further on.
    return typed;
}

bool TypeStroke(const KeyStroke& stroke) {
    return stroke.kind == KeyStroke::Character ? TypeChar(static_cast<char>(stroke.code))
                                               : TypeKey(stroke.code);
}
