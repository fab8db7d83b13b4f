// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A headless sway with one terminal in raw mode that writes every byte it receives to a file: a
// real Wayland client with the keyboard focus, for typing tests. sway refuses to run as root, so
// as root it runs as the user nobody, with its own runtime folder.

#include <string>

class SwayReceiver {
public:
    SwayReceiver();
    ~SwayReceiver();
    SwayReceiver(const SwayReceiver&) = delete;
    SwayReceiver& operator=(const SwayReceiver&) = delete;

    // True once the terminal is on screen; otherwise WhyNot says what failed.
    bool Ok() const { return ok; }
    const std::string& WhyNot() const { return whyNot; }
    // The absolute path of the compositor's socket, for WAYLAND_DISPLAY.
    const std::string& Socket() const { return socket; }
    // Runs a sway command through its IPC socket (swaymsg); false when it failed.
    bool Command(const std::string& command) const;
    // What the terminal received so far.
    std::string Received() const;
    // Waits until the terminal has received `expected` bytes after the first `already` ones, or
    // until the time-out, and a moment more for any excess; returns the bytes after `already`.
    std::string ReceivedAfter(std::size_t already, std::size_t expected, int timeoutMs = 20000) const;

private:
    std::string folder;
    std::string socket;
    std::string whyNot;
    int pid = -1;
    bool ok = false;
};
