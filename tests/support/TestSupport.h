// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the tests: temporary folders and files, and a watchdog for event loops.

#include <string>

// A fresh folder under the system's temporary folder, removed with its content at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);

// Ends the process with a message when a test runs longer than the given seconds, so that a
// failed assertion inside a nested event loop cannot hang the whole run.
class Watchdog {
public:
    explicit Watchdog(int seconds);
    ~Watchdog();
};
