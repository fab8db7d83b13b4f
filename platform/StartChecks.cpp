// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StartChecks.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace {

std::string Getenv(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty variables become the same empty string, so Tried reports both as not set.
    return value ? value : "";
}

bool XDisplayAnswers(const std::string& name) {
    // Opening the connection is the whole test; it is closed again at once.
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

// A Wayland compositor is a socket: WAYLAND_DISPLAY as an absolute path, or a name in
// XDG_RUNTIME_DIR. Connecting is enough; the toolkit speaks the protocol itself.
bool WaylandDisplayAnswers(const std::string& name) {
    std::string path = name;
    // A bare name such as wayland-0 with the runtime folder /run/user/1000 becomes
    // /run/user/1000/wayland-0.
    if (path.empty() || path[0] != '/') {
        const std::string runtime = Getenv("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    // Refuses a path that would leave no room for the closing zero, which the zeroed address
    // supplies after the copy. With the 108 bytes of Linux, 107 characters still fit.
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

std::string Tried(const char* variable, const std::string& value) {
    return value.empty() ? std::string(variable) + " is not set"
                         : std::string(variable) + "=" + value + " does not answer";
}

} // namespace

void IgnoreBrokenPipes() {
    // By default SIGPIPE ends the process; ignored, a write to a closed pipe or socket fails with
    // EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
}

// An empty result means that the start may go on; otherwise it is the message for the user.
std::string MissingDisplay(const std::string& programName) {
    const std::string platform = Getenv("QT_QPA_PLATFORM");
    // With no platform chosen both kinds are tried, as with "wayland;xcb". A value naming neither,
    // such as offscreen, needs no display and passes unchecked.
    const bool x11 = platform.empty() || platform.find("xcb") != std::string::npos;
    const bool wayland = platform.empty() || platform.find("wayland") != std::string::npos;
    if (!x11 && !wayland)
        return "";
    const std::string xName = Getenv("DISPLAY");
    const std::string waylandName = Getenv("WAYLAND_DISPLAY");
    // One answering display is enough, so Wayland is tried only when X gave none.
    if (x11 && !xName.empty() && XDisplayAnswers(xName))
        return "";
    if (wayland && !waylandName.empty() && WaylandDisplayAnswers(waylandName))
        return "";
    // Names only the kinds that were considered, for example "DISPLAY is not set and
    // WAYLAND_DISPLAY=wayland-0 does not answer".
    std::string tried;
    if (x11)
        tried = Tried("DISPLAY", xName);
    if (wayland)
        tried += (tried.empty() ? "" : " and ") + Tried("WAYLAND_DISPLAY", waylandName);
    return "no display to show the window on (" + tried +
           "); start it from a desktop session, or on a virtual X server: Xvfb :1 & DISPLAY=:1 " +
           programName;
}
