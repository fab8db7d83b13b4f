// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ChildProcess.h"

#include "tests/support/TestSupport.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts helper programs that log to a file, ends them, and reads what a program has added to a
// file. SpawnLogged forks, and its child calls EndWithParent before exec, so the parent-death
// signal is requested before the new program runs. The pid it returns is what StopChild takes,
// which ignores the -1 of a failed fork.
void EndWithParent(int parentPid) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have ended before the request.
    if (getppid() != parentPid)
        _exit(127);
}

int SpawnLogged(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                const std::string& log) {
    // Taken before the fork, because a child whose parent has already ended sees another process
    // in getppid().
    const int parent = getpid();
    const int pid = fork();
    if (pid == 0) {
        EndWithParent(parent);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        std::vector<char*> args, envp;
        for (const auto& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        for (const auto& entry : environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        execvpe(args[0], args.data(), envp.data());
        // Reached only when exec failed; _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    return pid;
}

void StopChild(int pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

std::string ReadFileAfter(const std::string& path, std::size_t already, std::size_t expected,
                          int timeoutMs) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string content = ReadFile(path);
    while (content.size() < already + expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        content = ReadFile(path);
    }
    // Anything typed twice would follow right behind.
    std::this_thread::sleep_for(100ms);
    content = ReadFile(path);
    // With already 10, a file of 14 bytes gives the last 4, and one of 10 or fewer gives an empty
    // string.
    return content.size() > already ? content.substr(already) : std::string();
}
