// SPDX-License-Identifier: GPL-3.0-or-later
// A plain native Wayland client for typing tests: one window that takes the keyboard focus and
// appends the text of every key it receives to a file, through the keymap the compositor gives
// it. Cursor and editing keys are written as a terminal would send them, so that tables of
// expected text read the same as for a terminal.
//
//     wayland_receiver OUTPUT READY [STALL_MS]     (WAYLAND_DISPLAY names the compositor)
//
// With STALL_MS it stops reading for that long after every 500th key, as a busy application
// (a spreadsheet recalculating) does, for measuring how much a compositor queues for a client.
// READY is created once the window is on screen. Key repeat is ignored: every press
// that arrives is one character.

#include "platform/WaylandKeymap.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "xdg-shell-client-protocol.h"

namespace {

// Connects to a compositor, shows one grey window and turns key presses into bytes in the output
// file, all on one thread: main sets things up, and the handlers run from its round trip and its
// dispatch loop. Handlers that need state share a single Receiver, passed as their data pointer.
// Events build on each other: the registry yields the seat, the seat's capabilities yield the
// keyboard, and the keyboard's keymap yields the xkb state through which modifiers and presses are
// read. The first surface configure brings the buffer and the ready file.
constexpr int Width = 320, Height = 200;

// A null pointer here means "not arrived yet", and the handlers test for it. The xkb context is
// made together with the object, so it exists before a keymap event can need it.
struct Receiver {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
    int output = -1;
    // Doubles as a flag: non-null until the file has been created.
    const char* ready = nullptr;
    unsigned stallMs = 0;
    unsigned keys = 0;
    bool running = true;
};

// Uses write rather than stdio, so that a test watching the file sees each key at once instead of
// when a buffer fills. A failed write is reported and the loop goes on.
void Append(Receiver& receiver, const std::string& text) {
    if (!text.empty() && write(receiver.output, text.data(), text.size()) < 0)
        std::perror("wayland_receiver: write");
}

// What a terminal sends for the keys that have no text of their own.
const char* TerminalSequence(xkb_keysym_t keysym) {
    // Return, Tab and BackSpace need no case, because xkbcommon gives them text. Delete needs one,
    // because its text would be the byte 0x7F. The keypad's cursor keys have other keysyms and end
    // in the default.
    switch (keysym) {
    case XKB_KEY_Up: return "\x1b[A";
    case XKB_KEY_Down: return "\x1b[B";
    case XKB_KEY_Right: return "\x1b[C";
    case XKB_KEY_Left: return "\x1b[D";
    case XKB_KEY_Home: return "\x1b[H";
    case XKB_KEY_End: return "\x1b[F";
    case XKB_KEY_Delete: return "\x1b[3~";
    default: return nullptr;
    }
}

wl_buffer* MakeBuffer(wl_shm* shm) {
    // Four bytes per XRGB pixel: a stride of 320 * 4 = 1280 bytes and a size of 1280 * 200 =
    // 256000.
    const int stride = Width * 4, size = stride * Height;
    int fd = memfd_create("receiver", MFD_CLOEXEC);
    // A new memfd has length zero; without ftruncate the memset below would touch pages behind the
    // end of the file and raise SIGBUS.
    if (fd < 0 || ftruncate(fd, size) != 0)
        return nullptr;
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels != MAP_FAILED) {
        std::memset(pixels, 0xC0, size);
        munmap(pixels, size);
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, Width, Height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive on the compositor's side, and libwayland has
    // duplicated the descriptor for sending, so both can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto& receiver = *static_cast<Receiver*>(data);
    xkb_keymap* keymap = CompileSentKeymap(receiver.context, format, fd, size);
    if (!keymap) {
        std::fprintf(
            stderr,
            "wayland_receiver: the compositor's keymap cannot be read or does not compile\n");
        return;
    }
    // Reached only with a compiled keymap; after a bad one the previous keymap and state stay in
    // use. Both unref calls accept null, which covers the first keymap. The new state starts
    // without modifiers, until the next modifiers event.
    xkb_state_unref(receiver.state);
    xkb_keymap_unref(receiver.keymap);
    receiver.keymap = keymap;
    receiver.state = xkb_state_new(keymap);
}

void OnEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {
    std::fprintf(stderr, "wayland_receiver: has the keyboard focus\n");
}

void OnLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}

void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t pressed) {
    auto& receiver = *static_cast<Receiver*>(data);
    if (!receiver.state || pressed != WL_KEYBOARD_KEY_STATE_PRESSED)
        return;
    // The counter moves only when a stall is set, and it counts presses without text too, such as
    // Shift. The sleep blocks the whole event loop, pings included, and comes before the text of
    // the 500th press is written.
    if (receiver.stallMs && ++receiver.keys % 500 == 0)
        usleep(receiver.stallMs * 1000);
    // Wayland sends evdev codes and XKB keycodes lie 8 higher: the A key is 30 here and 38 in the
    // keymap.
    const xkb_keycode_t keycode = key + 8;
    // Asked before the text, or Delete would be written as its control character.
    if (const char* sequence = TerminalSequence(xkb_state_key_get_one_sym(receiver.state, keycode))) {
        Append(receiver, sequence);
        return;
    }
    char text[64];
    if (xkb_state_key_get_utf8(receiver.state, keycode, text, sizeof text) > 0)
        Append(receiver, text);
}

void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                 uint32_t locked, uint32_t group) {
    auto& receiver = *static_cast<Receiver*>(data);
    // The compositor sends one effective group, so it goes in as the locked layout, with the
    // depressed and latched layouts at 0. Modifiers come from this event alone; presses never
    // update the state themselves.
    if (receiver.state)
        xkb_state_update_mask(receiver.state, depressed, latched, locked, 0, 0, group);
}

void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

// The entries stand in the order of the protocol's events. Handlers with nothing to do must still
// be there, since libwayland aborts when an event meets a null entry.
const wl_keyboard_listener KeyboardListener = {OnKeymap, OnEnter, OnLeave, OnKey, OnModifiers, OnRepeatInfo};

void OnCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto& receiver = *static_cast<Receiver*>(data);
    // GNOME's seat has a keyboard only while a remote-desktop session holds one.
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !receiver.keyboard) {
        receiver.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(receiver.keyboard, &KeyboardListener, &receiver);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && receiver.keyboard) {
        // Clearing the pointer lets a later capabilities event fetch a new keyboard. The old
        // keymap and state stay until that keyboard's own keymap replaces them.
        wl_keyboard_release(receiver.keyboard);
        receiver.keyboard = nullptr;
    }
}

void OnSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener SeatListener = {OnCapabilities, OnSeatName};

void OnPing(void*, xdg_wm_base* wmBase, uint32_t serial) {
    xdg_wm_base_pong(wmBase, serial);
}

const xdg_wm_base_listener WmBaseListener = {OnPing};

void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto& receiver = *static_cast<Receiver*>(data);
    // The acknowledgement must come before the commit that answers this configure. Later
    // configures reuse the one buffer, since the window ignores suggested sizes.
    xdg_surface_ack_configure(surface, serial);
    if (!receiver.buffer)
        receiver.buffer = MakeBuffer(receiver.shm);
    wl_surface_attach(receiver.surface, receiver.buffer, 0, 0);
    wl_surface_damage(receiver.surface, 0, 0, Width, Height);
    wl_surface_commit(receiver.surface);
    // On screen. A compositor without a keyboard yet (headless GNOME before the first typed key)
    // gives the focus only once a keyboard comes.
    if (receiver.ready) {
        close(open(receiver.ready, O_WRONLY | O_CREAT, 0666));
        receiver.ready = nullptr;
    }
}

const xdg_surface_listener SurfaceListener = {OnSurfaceConfigure};

void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}

void OnToplevelClose(void* data, xdg_toplevel*) {
    static_cast<Receiver*>(data)->running = false;
}

// These two events belong to later versions of xdg_toplevel than the version 1 bound in OnGlobal;
// they are here to fill the listener.
void OnToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

const xdg_toplevel_listener ToplevelListener = {OnToplevelConfigure, OnToplevelClose, OnToplevelBounds,
                                                OnToplevelCapabilities};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& receiver = *static_cast<Receiver*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        receiver.compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        receiver.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        receiver.wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(receiver.wmBase, &WmBaseListener, &receiver);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !receiver.seat) {
        // Version 5 covers wl_keyboard_release (since 3) and the repeat info event (since 4).
        // Further seats are ignored.
        receiver.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5));
        wl_seat_add_listener(receiver.seat, &SeatListener, &receiver);
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: wayland_receiver OUTPUT READY [STALL_MS]\n");
        return 2;
    }
    Receiver receiver;
    if (argc == 4)
        receiver.stallMs = static_cast<unsigned>(std::atoi(argv[3]));
    receiver.output = open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    receiver.ready = argv[2];
    if (receiver.output < 0) {
        std::fprintf(stderr, "wayland_receiver: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wayland_receiver: no Wayland display: %s\n", std::strerror(errno));
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &receiver);
    // Returns once the compositor has announced its globals and OnGlobal has seen them, so a null
    // pointer below means that the interface is not offered.
    wl_display_roundtrip(display);
    if (!receiver.compositor || !receiver.shm || !receiver.wmBase || !receiver.seat) {
        std::fprintf(stderr, "wayland_receiver: the compositor lacks wl_compositor, wl_shm, xdg_wm_base or wl_seat\n");
        return 1;
    }
    receiver.surface = wl_compositor_create_surface(receiver.compositor);
    xdg_surface* surface = xdg_wm_base_get_xdg_surface(receiver.wmBase, receiver.surface);
    xdg_surface_add_listener(surface, &SurfaceListener, &receiver);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
    xdg_toplevel_add_listener(toplevel, &ToplevelListener, &receiver);
    xdg_toplevel_set_app_id(toplevel, "receiver");
    xdg_toplevel_set_title(toplevel, "receiver");
    // This first commit carries no buffer on purpose: xdg-shell demands that the client wait for a
    // configure before it attaches one. OnSurfaceConfigure does the rest.
    wl_surface_commit(receiver.surface);
    // Blocks until events arrive. A closed window and a lost connection both end the loop, and
    // both give exit code 0.
    while (receiver.running && wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
