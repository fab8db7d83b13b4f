// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on Wayland compositors that offer the virtual-keyboard protocol: a keyboard of our
// own on the seat, whose keymap holds every character of the code page. The compositor may
// replace that keymap by the user's own (sway does on a reload or a change of layout, after which
// every key typed a wrong character): the seat tells its clients the keymap of the keyboard in
// use, so before each burst we make ours the one in use and upload ours again where the seat
// reports another.

#include "platform/CodePage.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardKeysyms.h"
#include "platform/VirtualKeymap.h"
#include "platform/WaylandKeymap.h"

#include <array>
#include <memory>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

using Clock = std::chrono::steady_clock;

// As on X11: some applications drop the second of two identical key presses that arrive within
// about 2 ms.
constexpr auto RepeatGap = std::chrono::milliseconds(3);
// The compositor queues our keys for the focused client in a buffer of a few kilobytes (40 to 80
// characters) and cuts off a client that lets it overflow. At full speed (16,000 characters/s)
// on a loaded machine sway cut off the receiving terminal after 867 of 4,275 characters; at most
// 1,000 characters/s leaves a stalled client 40 ms and more.
constexpr auto PressGap = std::chrono::milliseconds(1);
// A key sent right after the keymap upload is lost ("52.31" arrived as "2.31"); a round trip
// makes sure the compositor has the keymap, yet sway still ignored the keys of a new keyboard for
// a moment (one fresh keyboard in three lost its first 5 to 60 characters). 30 ms sufficed in 48
// of 48 tries; this leaves room for a busy machine, once per keymap.
constexpr auto KeymapSettle = std::chrono::milliseconds(100);
constexpr unsigned KeyReleased = 0, KeyPressed = 1;
// A compositor that takes no key for this long is stuck; we stop typing rather than hang.
constexpr int FlushTimeoutMs = 2000;

// The core modifiers have fixed indexes in every XKB keymap.
constexpr unsigned ShiftMask = 1u << 0, LockMask = 1u << 1, ControlMask = 1u << 2,
                   Mod1Mask = 1u << 3;

struct Globals {
    wl_seat* seat = nullptr;
    uint32_t seatName = 0;
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
};

struct XkbDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
using Keymap = std::unique_ptr<xkb_keymap, XkbDeleter>;

// The keymap the seat reports to its clients, compiled; counted so that a new one is noticed.
struct SeatKeymap {
    std::unique_ptr<xkb_context, XkbDeleter> context{xkb_context_new(XKB_CONTEXT_NO_FLAGS)};
    wl_keyboard* keyboard = nullptr;
    Keymap keymap;
    unsigned count = 0;
};

void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto* seat = static_cast<SeatKeymap*>(data);
    // One that cannot be read tells nothing about ours; the last one read stands.
    xkb_keymap* keymap = CompileSentKeymap(seat->context.get(), format, fd, size);
    if (!keymap)
        return;
    seat->keymap.reset(keymap);
    ++seat->count;
}
void OnEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener KeyboardListener = {OnKeymap, OnEnter, OnLeave, OnKey, OnModifiers, OnRepeatInfo};

void OnCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto* seatKeymap = static_cast<SeatKeymap*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !seatKeymap->keyboard) {
        seatKeymap->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(seatKeymap->keyboard, &KeyboardListener, seatKeymap);
    }
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener SeatListener = {OnCapabilities, OnSeatName};

// Whether two keymaps give every key the same first two levels.
bool SameKeys(xkb_keymap* ours, xkb_keymap* reported) {
    for (xkb_keycode_t keycode = xkb_keymap_min_keycode(ours);
         keycode <= xkb_keymap_max_keycode(ours); ++keycode) {
        for (xkb_level_index_t level = 0; level < 2; ++level) {
            const xkb_keysym_t *a, *b;
            const int countA = xkb_keymap_key_get_syms_by_level(ours, keycode, 0, level, &a);
            const int countB = xkb_keymap_key_get_syms_by_level(reported, keycode, 0, level, &b);
            if (countA != countB || (countA > 0 && a[0] != b[0]))
                return false;
        }
    }
    return true;
}

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        globals->seatName = name;
    }
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

class WaylandKeyboard final : public KeyboardBackend {
public:
    WaylandKeyboard(wl_display* display, wl_registry* registry, Globals globals)
        : display(display), registry(registry), globals(globals),
          keyboard(zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.manager,
                                                                            globals.seat)) {
        // A seat object of its own, whose first capabilities event we listen to.
        watchedSeat = static_cast<wl_seat*>(
            wl_registry_bind(registry, globals.seatName, &wl_seat_interface, 1));
        wl_seat_add_listener(watchedSeat, &SeatListener, &seatKeymap);
    }
    ~WaylandKeyboard() override {
        if (seatKeymap.keyboard)
            wl_keyboard_destroy(seatKeymap.keyboard);
        wl_seat_destroy(watchedSeat);
        zwp_virtual_keyboard_v1_destroy(keyboard);
        zwp_virtual_keyboard_manager_v1_destroy(globals.manager);
        wl_seat_destroy(globals.seat);
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
    }

    // Uploads the keymap of the current code page and waits until the compositor has it.
    bool UploadKeymap(std::string* whyNot);

    void KeyEvent(unsigned char virtualKey, bool keyUp) override;
    short ScanChar(unsigned char character) override {
        EnsureKeymap();
        return keymap.scanOfChar[character];
    }
    bool IsCapsLockOn() override { return capsLock; }
    void BeginBurst() override {
        EnsureKeymap();
        KeepKeymap();
    }
    void EndBurst() override { Settle(); }

private:
    void EnsureKeymap() {
        if (codePage != GetCodePage())
            UploadKeymap(nullptr);
    }
    void SendModifiers();
    void KeepKeymap();
    void SendKey(unsigned keycode, unsigned state);
    void Settle();
    void Flush();
    bool Broken(const char* what);

    wl_display* display;
    wl_registry* registry;
    Globals globals;
    zwp_virtual_keyboard_v1* keyboard;
    VirtualKeymap keymap;
    Keymap compiled;
    SeatKeymap seatKeymap;
    wl_seat* watchedSeat = nullptr;
    unsigned checkedCount = 0;
    int codePage = -1;
    bool broken = false;
    bool capsLock = false;
    unsigned depressed = 0;
    unsigned lastPressed = 0;
    Clock::time_point lastPressTime;
};

bool WaylandKeyboard::UploadKeymap(std::string* whyNot) {
    codePage = GetCodePage();
    keymap = BuildVirtualKeymap(CodePointsOfCodePage());
    const size_t size = keymap.text.size() + 1;
    int fd = memfd_create("tarvolin-keymap", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0 ||
        write(fd, keymap.text.c_str(), size) != static_cast<ssize_t>(size)) {
        if (whyNot)
            *whyNot = std::string("the keymap cannot be handed over: ") + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return false;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, XKB_KEYMAP_FORMAT_TEXT_V1, fd,
                                   static_cast<uint32_t>(size));
    close(fd);
    if (wl_display_roundtrip(display) < 0) {
        if (whyNot)
            *whyNot = "the Wayland compositor refused our keyboard";
        return Broken("refused our keyboard");
    }
    compiled.reset(xkb_keymap_new_from_string(seatKeymap.context.get(), keymap.text.c_str(),
                                              XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    std::this_thread::sleep_for(KeymapSettle);
    return true;
}

void WaylandKeyboard::KeepKeymap() {
    if (broken || !compiled)
        return;
    // A change of modifiers makes our keyboard the seat's keyboard in use; the seat then reports
    // its keymap, and reports it anew whenever the compositor replaces it. No key is pressed.
    zwp_virtual_keyboard_v1_modifiers(keyboard, depressed ^ ShiftMask, 0, capsLock ? LockMask : 0, 0);
    SendModifiers();
    if (wl_display_roundtrip(display) < 0) {
        Broken("closed the connection");
        return;
    }
    if (seatKeymap.count == checkedCount || !seatKeymap.keymap)
        return;
    checkedCount = seatKeymap.count;
    if (SameKeys(compiled.get(), seatKeymap.keymap.get()))
        return;
    std::fprintf(stderr, "Tarvolin: the Wayland compositor replaced the keymap of our keyboard; "
                         "it is uploaded again.\n");
    UploadKeymap(nullptr);
    // Our own keymap comes back from the seat: not a replacement.
    wl_display_roundtrip(display);
    checkedCount = seatKeymap.count;
}

bool WaylandKeyboard::Broken(const char* what) {
    if (!broken)
        std::fprintf(stderr, "Tarvolin: the Wayland compositor %s; no keystrokes will be typed.\n",
                     what);
    broken = true;
    return false;
}

void WaylandKeyboard::SendModifiers() {
    zwp_virtual_keyboard_v1_modifiers(keyboard, depressed, 0, capsLock ? LockMask : 0, 0);
}

void WaylandKeyboard::SendKey(unsigned keycode, unsigned state) {
    if (broken)
        return;
    const auto now = Clock::now();
    if (state == KeyPressed) {
        const auto gap = keycode == lastPressed ? RepeatGap : PressGap;
        if (now - lastPressTime < gap)
            std::this_thread::sleep_until(lastPressTime + gap);
    }
    // Time stamps on the clock of the compositor's own input events.
    const auto time =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
    zwp_virtual_keyboard_v1_key(keyboard, static_cast<uint32_t>(time.count()), keycode - 8, state);
    if (state == KeyPressed) {
        lastPressed = keycode;
        lastPressTime = Clock::now();
    }
    Flush();
}

// A compositor that reads slower than we type fills the socket: wait until it takes more.
void WaylandKeyboard::Flush() {
    while (!broken && wl_display_flush(display) < 0) {
        pollfd writable{wl_display_get_fd(display), POLLOUT, 0};
        if (errno != EAGAIN || poll(&writable, 1, FlushTimeoutMs) <= 0)
            Broken("stopped taking keys");
    }
}

void WaylandKeyboard::KeyEvent(unsigned char virtualKey, bool keyUp) {
    EnsureKeymap();
    const unsigned keycode = keymap.keycodeOfVk[virtualKey];
    if (keycode == 0)
        return;
    unsigned modifier = 0;
    if (virtualKey == VK::Shift)
        modifier = ShiftMask;
    else if (virtualKey == VK::Control)
        modifier = ControlMask;
    else if (virtualKey == VK::Menu)
        modifier = Mod1Mask;
    SendKey(keycode, keyUp ? KeyReleased : KeyPressed);
    // The compositor takes the modifier state of a virtual keyboard from us, not from its keys.
    if (modifier != 0) {
        depressed = keyUp ? depressed & ~modifier : depressed | modifier;
        SendModifiers();
    } else if (virtualKey == VK::Capital && !keyUp) {
        capsLock = !capsLock;
        SendModifiers();
    }
}

// One round trip: every key of the burst has reached the compositor.
void WaylandKeyboard::Settle() {
    if (!broken && wl_display_roundtrip(display) < 0)
        Broken("closed the connection");
}

} // namespace

std::unique_ptr<KeyboardBackend> OpenWaylandKeyboard(const char* displayName, std::string* whyNot) {
    const char* name = displayName ? displayName : std::getenv("WAYLAND_DISPLAY");
    const std::string shown = name && *name ? name : "wayland-0";
    wl_display* display = wl_display_connect(displayName);
    if (!display) {
        if (whyNot)
            *whyNot = "the Wayland display " + shown + " cannot be opened: " + std::strerror(errno);
        return nullptr;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    if (wl_display_roundtrip(display) < 0 || !globals.seat || !globals.manager) {
        if (whyNot)
            *whyNot = !globals.seat ? "the Wayland compositor on " + shown + " has no seat"
                                    : "the Wayland compositor on " + shown +
                                          " offers no virtual keyboard";
        if (globals.manager)
            zwp_virtual_keyboard_manager_v1_destroy(globals.manager);
        if (globals.seat)
            wl_seat_destroy(globals.seat);
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
        return nullptr;
    }
    auto keyboard = std::make_unique<WaylandKeyboard>(display, registry, globals);
    if (!keyboard->UploadKeymap(whyNot))
        return nullptr;
    return keyboard;
}
