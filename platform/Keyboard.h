// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard service: synthetic key events in the Windows virtual-key vocabulary, the key and
// shift state that type an 8-bit character of the current code page on the current layout, the
// Caps Lock state, and whether the keyboard focus is in one of our own windows.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Windows virtual-key codes.
namespace VK {
constexpr unsigned char Back = 8;
constexpr unsigned char Tab = 9;
constexpr unsigned char Return = 13;
constexpr unsigned char Shift = 16;
constexpr unsigned char Control = 17;
constexpr unsigned char Menu = 18;    // Alt
constexpr unsigned char Capital = 20; // Caps Lock
constexpr unsigned char Escape = 27;
constexpr unsigned char Space = 32;
constexpr unsigned char End = 35;
constexpr unsigned char Home = 36;
constexpr unsigned char Left = 37;
constexpr unsigned char Up = 38;
constexpr unsigned char Right = 39;
constexpr unsigned char Down = 40;
constexpr unsigned char Delete = 46;
// The key code 0xFFFF of a character that cannot be typed has this virtual key.
constexpr unsigned char NoKey = 255;
} // namespace VK

// Shift-state bits of a key code's high byte.
constexpr int KEYSTATE_SHIFT = 1;
constexpr int KEYSTATE_CTRL = 2;
constexpr int KEYSTATE_ALT = 4;

class KeyboardBackend {
public:
    virtual ~KeyboardBackend() = default;
    // One key down or up. Ctrl and Alt held together act as AltGr, as on Windows.
    virtual void KeyEvent(unsigned char virtualKey, bool keyUp) = 0;
    // The key that types the character (current code page): low byte the virtual key, high byte
    // the shift state; -1 when it cannot be typed. The XTest back-end types what the layout
    // lacks through a spare keycode bound to the character for the moment.
    virtual short ScanChar(unsigned char character) = 0;
    virtual bool IsCapsLockOn() = 0;
    // A burst is a run of keys typed together (a text, a separator). The back-end may read the
    // keyboard state once at its start and settle with the server at its end.
    virtual void BeginBurst() {}
    virtual void EndBurst() {}
    // Called before a text is typed, so that the back-end can get ready for all of it at once.
    virtual void PrepareText(const std::string& text) {}
    // The native windows that held the keyboard focus when the burst began, innermost first.
    virtual std::vector<unsigned long> FocusChain() const { return {}; }
    // Reads the focus chain again now, for a check before each key of a burst.
    virtual void RefreshFocusChain() {}
};

// The back-end in use: one installed by SetKeyboardBackend, else the system's (our own virtual
// keyboard on a Wayland compositor that offers one; else XTest on the X display named by DISPLAY;
// without it, or without XTest, one that types nothing, said once on standard error).
KeyboardBackend& GetKeyboard();
// Installs a back-end (not owned), for tests; null returns to the system's back-end.
void SetKeyboardBackend(KeyboardBackend* backend);

// A back-end typing through XTest on the named display (null: DISPLAY). Null with the reason in
// whyNot when the display cannot be opened or lacks the XTest extension.
std::unique_ptr<KeyboardBackend> OpenXTestKeyboard(const char* displayName, std::string* whyNot);
// A back-end typing through a virtual keyboard of its own on the named Wayland display (null:
// WAYLAND_DISPLAY, else wayland-0). Null with the reason in whyNot when the display cannot be
// opened or its compositor offers no virtual keyboard.
std::unique_ptr<KeyboardBackend> OpenWaylandKeyboard(const char* displayName, std::string* whyNot);
// What GetKeyboard creates: in a Wayland session the compositor's own route into native
// applications (the virtual keyboard on wlroots, the remote-desktop interface on GNOME, the fake
// input on KDE), else the desktop portal's remote desktop (the user grants it in the portal's
// dialog), where there is none XTest (which reaches only X11 applications there), else
// nothing, the choice said once on standard error with the reason; outside one XTest, said only
// when it fails, or nothing.
std::unique_ptr<KeyboardBackend> CreateSystemKeyboard();
// Why the system's back-end cannot type into every application of this desktop, as found when
// CreateSystemKeyboard last ran (GetKeyboard runs it once); empty when it can, and when there is
// no desktop at all. The program tells the operator in its own words.
std::string KeyboardLimitation();
// Which applications the system's back-end reaches, as found with the limitation.
enum class KeyboardReach { Everywhere, OnlyX11, Nowhere };
KeyboardReach GetKeyboardReach();

// Says a problem met while typing (a character the layout lacks, a compositor that stopped taking
// keys) on standard error and keeps it for the operator; each text only once per run.
void ReportKeyboardProblem(const std::string& problem);
// The problems reported since the last call, oldest first.
std::vector<std::string> TakeKeyboardProblems();

// True when a window of ours (main window, dialog or box) is active or holds the focus.
bool IsOwnWindowActive();

// Brackets a burst on the current back-end; bursts nest, only the outermost counts.
class KeyboardBurst {
public:
    KeyboardBurst();
    ~KeyboardBurst();
    KeyboardBurst(const KeyboardBurst&) = delete;
    KeyboardBurst& operator=(const KeyboardBurst&) = delete;
};

// The role of VkKeyScanA for the control characters 0 to 31 and 127, shared by every back-end:
// Backspace, Tab, Enter, Escape, Ctrl+Enter for line feed, Ctrl+letter for 1 to 26, -1 for the
// others. False (and keyCode untouched) for any other character.
bool ScanControlChar(unsigned char character, short& keyCode);

// Keeps the key events instead of typing them, for tests. Characters scan as on a US layout
// (printable ASCII; others -1) unless a test sets its own key code for a character.
class RecordingKeyboard : public KeyboardBackend {
public:
    struct Event {
        unsigned char virtualKey;
        bool keyUp;
        bool operator==(const Event& other) const = default;
    };

    void KeyEvent(unsigned char virtualKey, bool keyUp) override;
    short ScanChar(unsigned char character) override;
    bool IsCapsLockOn() override { return capsLock; }

    // Caps Lock toggles on each key down of virtual key 20, as on a real keyboard.
    void SetCapsLock(bool on) { capsLock = on; }
    void SetScan(unsigned char character, short keyCode) { scans[character] = keyCode; }
    const std::vector<Event>& Events() const { return events; }
    void Clear() { events.clear(); }

private:
    std::vector<Event> events;
    std::map<unsigned char, short> scans;
    bool capsLock = false;
};
