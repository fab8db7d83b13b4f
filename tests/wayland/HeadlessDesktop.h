// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A headless GNOME (mutter) or KDE (kwin) compositor on a private session bus and runtime folder,
// with our native receiver (tests/support/wayland-receiver) holding the keyboard focus: a real
// desktop without the virtual-keyboard protocol, for typing tests and benchmarks.

#include <string>
#include <vector>

class HeadlessDesktop {
public:
    enum class Kind { Gnome, Kde };
    // layout: the XKB layout the desktop is configured with ("us", "de"). On KDE, desktop entries
    // name the programs that may use kwin's fake input: this test executable unless told others.
    // Without withReceiver, StartReceiver starts it later (the newest window takes the focus).
    HeadlessDesktop(Kind kind, const std::string& layout,
                    std::vector<std::string> authorised = {SelfPath()}, bool withReceiver = true);
    bool StartReceiver();
    // The real path of this executable.
    static std::string SelfPath();
    ~HeadlessDesktop();
    HeadlessDesktop(const HeadlessDesktop&) = delete;
    HeadlessDesktop& operator=(const HeadlessDesktop&) = delete;

    bool Ok() const { return ok; }
    const std::string& WhyNot() const { return whyNot; }
    // For WAYLAND_DISPLAY (an absolute path) and DBUS_SESSION_BUS_ADDRESS.
    const std::string& Socket() const { return socket; }
    const std::string& BusAddress() const { return busAddress; }
    // What the receiver got so far, and what it gets after the first `already` bytes (waits for
    // `expected` bytes or the time-out, then a moment more for anything typed twice).
    std::string Received() const;
    std::string ReceivedAfter(std::size_t already, std::size_t expected, int timeoutMs = 20000) const;

private:
    bool WaitFor(const std::string& path, int pid, const char* what);

    std::string folder, socket, busAddress, whyNot;
    std::vector<std::string> environment;
    std::vector<int> pids;
    bool ok = false;
};
