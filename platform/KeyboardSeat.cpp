// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyboardSeat.h"

#include "platform/CodePage.h"
#include "platform/KeyboardKeysyms.h"
#include "platform/WaylandKeymap.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <set>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

namespace {

using Clock = std::chrono::steady_clock;

// As on X11: some applications drop the second of two identical key presses that arrive within
// about 2 ms.
constexpr auto RepeatGap = std::chrono::milliseconds(3);

} // namespace

// Receives the compositor's events and fills in the WaylandSeat passed as data: Global binds the
// first seat, Capabilities takes its keyboard, Keymap stores each keymap that compiles.
// SeatKeyboard builds its layout table from that keymap, looks characters up in it and sends key
// events through Press, which paces them and calls the back-end's SendKey. Events are taken in
// only while the display is dispatched, so a new layout is noticed when BeginBurst refreshes the
// seat.
struct WaylandSeat::Listener {
    static void Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
        auto* seat = static_cast<WaylandSeat*>(data);
        xkb_keymap* keymap = CompileSentKeymap(seat->context, format, fd, size);
        if (!keymap)
            return;
        // The old keymap is let go only once the new one has compiled; an unreadable one changes
        // nothing. EnsureTable compares the count, not the pointer, since a new keymap may land at
        // the address of the old.
        xkb_keymap_unref(seat->keymap);
        seat->keymap = keymap;
        ++seat->keymapCount;
    }
    static void Enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
    static void Leave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
    static void Key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
    static constexpr wl_keyboard_listener Keyboard = {Keymap, Enter, Leave, Key, Modifiers, RepeatInfo};

    static void Capabilities(void* data, wl_seat* wlSeat, uint32_t capabilities) {
        auto* seat = static_cast<WaylandSeat*>(data);
        if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !seat->keyboard) {
            seat->keyboard = wl_seat_get_keyboard(wlSeat);
            wl_keyboard_add_listener(seat->keyboard, &Keyboard, seat);
        }
    }
    static void Name(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener Seat = {Capabilities, Name};

    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version) {
        auto* seat = static_cast<WaylandSeat*>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat->seat) {
            // The cap at version 5 keeps events of later versions away from these listeners.
            seat->seat = static_cast<wl_seat*>(
                wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
            wl_seat_add_listener(seat->seat, &Seat, seat);
        } else if (seat->onGlobal) {
            seat->onGlobal(registry, name, interface, version);
        }
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}
    static constexpr wl_registry_listener Registry = {Global, GlobalRemove};
};

// Also runs when Open gives up halfway, hence the tests for null. The Wayland objects go before
// the display they belong to.
WaylandSeat::~WaylandSeat() {
    if (keyboard)
        wl_keyboard_release(keyboard);
    if (seat)
        wl_seat_destroy(seat);
    if (registry)
        wl_registry_destroy(registry);
    if (display)
        wl_display_disconnect(display);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

std::unique_ptr<WaylandSeat> WaylandSeat::Open(const char* displayName, std::string* whyNot,
                                               GlobalHandler onGlobal) {
    const char* given = displayName ? displayName : std::getenv("WAYLAND_DISPLAY");
    std::unique_ptr<WaylandSeat> seat(new WaylandSeat);
    seat->name = given && *given ? given : "wayland-0";
    seat->onGlobal = std::move(onGlobal);
    // Gets displayName itself, as libwayland resolves null on its own; the name worked out above
    // is only for messages.
    seat->display = wl_display_connect(displayName);
    if (!seat->display) {
        if (whyNot)
            *whyNot = "the Wayland display " + seat->name + " cannot be opened: " + std::strerror(errno);
        return nullptr;
    }
    seat->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    seat->registry = wl_display_get_registry(seat->display);
    // The listener keeps the bare pointer, which stays valid when the unique_ptr is moved to the
    // caller.
    wl_registry_add_listener(seat->registry, &Listener::Registry, seat.get());
    // The globals, then the seat's capabilities and, where it has a keyboard, its keymap.
    if (wl_display_roundtrip(seat->display) < 0 || wl_display_roundtrip(seat->display) < 0 ||
        !seat->seat) {
        if (whyNot)
            *whyNot = "the Wayland compositor on " + seat->name + " has no seat";
        return nullptr;
    }
    // The keyboard is asked for only while events are dispatched, so its keymap may still be on
    // the way here; WaitForKeymap waits for it.
    return seat;
}

bool WaylandSeat::Refresh() {
    return wl_display_roundtrip(display) >= 0;
}

bool WaylandSeat::WaitForKeymap(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!keymap && Clock::now() < deadline) {
        // A request for the keyboard, made inside a callback, may still be in the buffer; unsent,
        // it would bring no keymap. The short poll below lets the loop check its deadline every 20
        // ms.
        wl_display_flush(display);
        pollfd readable{wl_display_get_fd(display), POLLIN, 0};
        if (poll(&readable, 1, 20) > 0 && wl_display_dispatch(display) < 0)
            return false;
        wl_display_dispatch_pending(display);
    }
    return keymap != nullptr;
}

SeatKeyboard::SeatKeyboard(std::unique_ptr<WaylandSeat> seat, std::chrono::microseconds pace)
    : seat(std::move(seat)), pace(pace) {}

void SeatKeyboard::EnsureTable() {
    if (tableKeymap == seat->KeymapCount() && tableCodePage == GetCodePage())
        return;
    // Has to be compared before the next statement overwrites the old code page.
    if (tableCodePage != GetCodePage())
        codePoints = CodePointsOfCodePage();
    tableCodePage = GetCodePage();
    tableKeymap = seat->KeymapCount();
    table = BuildKeyboardLayoutTable(seat->Keymap(), codePoints);
    // The compositor tells only the application in front which of its layouts is chosen.
    if (seat->Keymap() && xkb_keymap_num_layouts(seat->Keymap()) > 1)
        ReportKeyboardProblem("the desktop has several keyboard layouts; Tarvolin types through the "
                              "first, \"" + table.layoutName +
                              "\", so keep that one chosen while measuring, or characters that "
                              "differ between the layouts arrive wrong");
}

void SeatKeyboard::BeginBurst() {
    // A new keymap (the user chose another layout) is taken in before the first key.
    seat->Refresh();
    EnsureTable();
}

void SeatKeyboard::EndBurst() {
    SyncModifiers(false);
    Settle();
}

// For a character typed with Shift and key 0x41 the answer is 0x0141. A missing character gives
// -1, and is reported only if the code page defines it and it is no control character.
short SeatKeyboard::ScanChar(unsigned char character) {
    EnsureTable();
    const short scan = table.scanOfChar[character];
    if (scan == -1 && codePoints[character] != 0 && character >= 0x20) {
        // Typing something else in its place would put a wrong value into the sheet.
        static std::set<std::pair<unsigned, std::string>> reported;
        // The set is shared by all keyboards of the process, so a character is reported once for
        // each layout name.
        if (reported.insert({codePoints[character], table.layoutName}).second) {
            char codePoint[16];
            std::snprintf(codePoint, sizeof codePoint, "U+%04X", codePoints[character]);
            ReportKeyboardProblem("the character " + CodePageToUtf8(std::string(1, static_cast<char>(character))) +
                                  " (" + codePoint + ") is not on the keyboard layout \"" +
                                  (table.layoutName.empty() ? std::string("?") : table.layoutName) +
                                  "\" and is left out; choose a layout that has it to type it");
        }
    }
    return scan;
}

// Sleeps until the event is due. With a pace of 1 ms, a key pressed at 0 ms and released at 1 ms
// may be pressed again at 3 ms because of RepeatGap, another key already at 2 ms.
void SeatKeyboard::Press(unsigned keycode, bool pressed) {
    // The table gives 0 for a key the layout lacks; the unsigned subtraction below would wrap
    // around.
    if (keycode < 8)
        return;
    auto now = Clock::now();
    auto due = lastEvent + pace;
    if (pressed && keycode == lastPressed && lastPress + RepeatGap > due)
        due = lastPress + RepeatGap;
    if (now < due) {
        std::this_thread::sleep_until(due);
        now = Clock::now();
    }
    SendKey(keycode - 8, pressed);
    lastEvent = now;
    if (pressed) {
        lastPressed = keycode;
        lastPress = now;
    }
}

void SeatKeyboard::SyncModifiers(bool pressMissing) {
    // The keycodes are read from the table at each call, so a changed layout counts from the next
    // one on.
    modifiers.Sync(pressMissing,
                   {table.keycodeOfVk[VK::Shift], table.keycodeOfVk[VK::Control],
                    table.keycodeOfVk[VK::Menu], table.level3Keycode},
                   [this](unsigned keycode, bool pressed) { Press(keycode, pressed); });
}

void SeatKeyboard::KeyEvent(unsigned char virtualKey, bool keyUp) {
    EnsureTable();
    if (virtualKey == VK::NoKey)
        return;
    // A modifier's event ends here: its key goes down or up only through SyncModifiers, not
    // through the Press below.
    if (modifiers.Hold(virtualKey, keyUp)) {
        SyncModifiers(false);
        return;
    }
    const unsigned keycode = table.keycodeOfVk[virtualKey];
    if (keycode == 0)
        return;
    // Modifiers must be down before the key they change. A release does not ask for missing ones,
    // as the character was decided by the press.
    if (!keyUp)
        SyncModifiers(true);
    Press(keycode, !keyUp);
    // Follows only the presses sent from here, starting from off; the seat's own state is not
    // read.
    if (virtualKey == VK::Capital && !keyUp)
        capsLock = !capsLock;
}
