// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typing through the keys of the seat's own keyboard layout, for compositors that take key events
// from us but keep their own keymap (GNOME's remote desktop, KDE's fake input). The keymap comes
// from the seat over a Wayland connection of our own and is read again when the compositor
// reports a new one (the user switched layouts); a character the layout lacks is reported once
// instead of being typed as something else.

#include "platform/HeldModifiers.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardLayoutTable.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

struct wl_display;
struct wl_registry;

// A connection to the compositor that listens to the seat's keyboard: its keymap, whenever the
// compositor sends one.
class WaylandSeat {
public:
    // Called for every global the compositor announces, so that a back-end can bind its own.
    using GlobalHandler = std::function<void(wl_registry*, uint32_t name, const char* interface,
                                             uint32_t version)>;
    ~WaylandSeat();
    // Null with the reason when the display cannot be opened or has no seat.
    static std::unique_ptr<WaylandSeat> Open(const char* displayName, std::string* whyNot,
                                             GlobalHandler onGlobal = {});

    wl_display* Display() const { return display; }
    // Takes in what the compositor has sent; false when the connection is lost.
    bool Refresh();
    // Waits up to the time-out until the seat has a keyboard and its keymap has come.
    bool WaitForKeymap(std::chrono::milliseconds timeout);
    // The seat's current keymap (null until it came); the count rises with every new one.
    struct xkb_keymap* Keymap() const { return keymap; }
    unsigned KeymapCount() const { return keymapCount; }
    // "wayland-0" or the name given.
    const std::string& Name() const { return name; }

    struct Listener;

private:
    WaylandSeat() = default;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    struct wl_seat* seat = nullptr;
    struct wl_keyboard* keyboard = nullptr;
    struct xkb_context* context = nullptr;
    struct xkb_keymap* keymap = nullptr;
    unsigned keymapCount = 0;
    GlobalHandler onGlobal;
    std::string name;
};

class SeatKeyboard : public KeyboardBackend {
public:
    // pace: the least time between two key events the compositor can take.
    SeatKeyboard(std::unique_ptr<WaylandSeat> seat, std::chrono::microseconds pace);

    void KeyEvent(unsigned char virtualKey, bool keyUp) override;
    short ScanChar(unsigned char character) override;
    bool IsCapsLockOn() override { return capsLock; }
    void BeginBurst() override;
    void EndBurst() override;

    WaylandSeat& Seat() { return *seat; }

protected:
    // One key of the seat's keymap (evdev code: XKB keycode minus 8) down or up.
    virtual void SendKey(unsigned evdevCode, bool pressed) = 0;
    // Waits until every key sent has reached the compositor; false when it is gone.
    virtual bool Settle() = 0;
    // The table of the seat's current keymap and code page, built anew when either changed.
    void EnsureTable();

private:
    void Press(unsigned keycode, bool pressed);
    void SyncModifiers(bool pressMissing);

    std::unique_ptr<WaylandSeat> seat;
    std::chrono::microseconds pace;
    KeyboardLayoutTable table;
    unsigned tableKeymap = 0;
    int tableCodePage = -1;
    std::array<unsigned, 256> codePoints{};
    bool capsLock = false;
    HeldModifiers modifiers;
    unsigned lastPressed = 0;
    std::chrono::steady_clock::time_point lastEvent, lastPress;
};
