// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private X server for tests: Xvfb on a free display, without TCP and without the reset that
// would drop the keyboard layout when its last client leaves. DISPLAY names it while it runs.

#include <string>
#include <vector>

class XvfbServer {
public:
    // Extra arguments go to Xvfb as they stand (for example "-extension", "XTEST").
    explicit XvfbServer(const std::vector<std::string>& extraArguments = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // True once the server accepts clients.
    bool Ok() const { return ok; }
    // ":N"; empty when the server did not start.
    const std::string& Display() const { return display; }

private:
    int pid = -1;
    bool ok = false;
    std::string display;
    std::string previousDisplay;
    bool hadDisplay = false;
};
