// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Wayland compositor that offers a seat and nothing else, as GNOME and KDE Plasma do for the
// purpose of typing: no virtual keyboard. Serves its socket on a thread of its own.

#include <string>
#include <thread>

struct wl_display;

class StubCompositor {
public:
    // Listens on folder/name.
    StubCompositor(const std::string& folder, const std::string& name);
    ~StubCompositor();
    StubCompositor(const StubCompositor&) = delete;
    StubCompositor& operator=(const StubCompositor&) = delete;

    bool Ok() const { return ok; }
    const std::string& Socket() const { return socket; }

private:
    wl_display* display = nullptr;
    std::thread thread;
    std::string socket;
    bool ok = false;
};
