// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helper processes of the tests (compositors, buses, simulators, the program itself), started
// with an environment of their own and ended at the end, and the file a receiving one writes.

#include <string>
#include <vector>

// Starts argv[0] (looked up in the environment's PATH when it has no slash) with exactly the
// environment given, its output and errors going to the log file; the process id, -1 when it could
// not be forked. A program that cannot be run ends with status 127.
int SpawnLogged(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                const std::string& log);

// Called in a child right after fork(), before exec: the child gets SIGTERM when the test program
// ends, also when it ends abruptly (a sanitizer, a watchdog, a crash) without running its
// destructors. Otherwise a server or simulator left behind keeps the test's output open, and ctest
// waits for it until its own time-out instead of reporting the failure.
void EndWithParent(int parentPid);

// Ends a child with SIGTERM and waits for it; nothing for a pid <= 0.
void StopChild(int pid);

// Ends the process at the end of the scope, also when an assertion leaves the test early.
struct Running {
    int pid;
    ~Running() { StopChild(pid); }
};

// Waits until the file holds `expected` bytes after the first `already` ones, or until the
// time-out, and a moment more for anything typed twice; returns the bytes after `already`.
std::string ReadFileAfter(const std::string& path, std::size_t already, std::size_t expected,
                          int timeoutMs);
