// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/wayland/StubCompositor.h"

#include <wayland-server.h>

namespace {

// The seat gets no request handlers and announces no capabilities.
void BindSeat(wl_client* client, void*, uint32_t version, uint32_t id) {
    wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
}

} // namespace

StubCompositor::StubCompositor(const std::string& folder, const std::string& name) {
    display = wl_display_create();
    socket = folder + "/" + name;
    if (!display || wl_display_add_socket(display, socket.c_str()) != 0)
        return;
    // Added before the thread starts, because from then on the event loop works on the display.
    wl_global_create(display, &wl_seat_interface, 1, nullptr, BindSeat);
    thread = std::thread([this] { wl_display_run(display); });
    ok = true;
}

StubCompositor::~StubCompositor() {
    if (!display)
        return;
    // The thread runs only if the socket could be opened; a display without one still has to be
    // destroyed.
    if (thread.joinable()) {
        wl_display_terminate(display);
        thread.join();
    }
    wl_display_destroy(display);
}
