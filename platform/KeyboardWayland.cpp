// The keyboard on Wayland compositors that offer the virtual-keyboard protocol: a keyboard of our
// own on the seat, whose keymap holds every character of the code page.

#include "platform/CodePage.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardKeysyms.h"
#include "platform/VirtualKeymap.h"

#include <array>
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
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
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
                                                                            globals.seat)) {}
    ~WaylandKeyboard() override {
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
    void BeginBurst() override { EnsureKeymap(); }
    void EndBurst() override { Settle(); }

private:
    void EnsureKeymap() {
        if (codePage != GetCodePage())
            UploadKeymap(nullptr);
    }
    void SendModifiers();
    void SendKey(unsigned keycode, unsigned state);
    void Settle();
    void Flush();
    bool Broken(const char* what);

    wl_display* display;
    wl_registry* registry;
    Globals globals;
    zwp_virtual_keyboard_v1* keyboard;
    VirtualKeymap keymap;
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
    std::this_thread::sleep_for(KeymapSettle);
    return true;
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
