// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/XvfbServer.h"

#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Generous: a loaded machine starts the server late.
constexpr int StartTimeoutMs = 30000;

// Reads the display number that Xvfb writes once it listens; -1 on time-out or exit.
int ReadDisplayNumber(int fd) {
    // The number may arrive in pieces, so reading goes on until the newline: "1" followed by "2\n"
    // gives 12, not 1.
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    while (text.find('\n') == std::string::npos) {
        // Worked out anew in each round, so that all pieces share one deadline instead of each
        // starting the time-out again.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            return -1;
        char buffer[32];
        ssize_t n = read(fd, buffer, sizeof buffer);
        // Zero is the end of the pipe: no process holds the write end any more, as when the server
        // exits before reporting.
        if (n <= 0)
            return -1;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return std::atoi(text.c_str());
}

// The reported number counts only if the display's Unix socket takes a connection, which is closed
// again at once.
bool AcceptsClients(int number) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

} // namespace

// Each early return comes before DISPLAY is changed and ok is set, so a failed start leaves the
// environment as it was and throws nothing.
XvfbServer::XvfbServer(const std::vector<std::string>& extraArguments) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    // Xvfb picks a free display itself and reports it on this descriptor when it is ready.
    std::vector<std::string> arguments = {"Xvfb",      "-displayfd", std::to_string(pipeFds[1]),
                                          "-nolisten", "tcp",        "-noreset",
                                          "-screen",   "0",          "1280x1024x24"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    const int parent = getpid();
    pid = fork();
    if (pid == 0) {
        EndWithParent(parent);
        // Only the report descriptor: the test's own connections are none of the server's.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != pipeFds[1])
                close(fd);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // Its chatter about fonts and keymaps is no test output.
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDERR_FILENO);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    // The parent's copy of the write end has to go before reading. While it is open, the server's
    // exit would not end the pipe, and the wait would last the full time-out.
    close(pipeFds[1]);
    int number = pid > 0 ? ReadDisplayNumber(pipeFds[0]) : -1;
    close(pipeFds[0]);
    if (number < 0 || !AcceptsClients(number))
        return;
    display = std::string(":").append(std::to_string(number));
    if (const char* current = std::getenv("DISPLAY")) {
        hadDisplay = true;
        // Saved before setenv, which may invalidate the pointer that getenv returned.
        previousDisplay = current;
    }
    setenv("DISPLAY", display.c_str(), 1);
    ok = true;
}

XvfbServer::~XvfbServer() {
    // Does not depend on ok, because a server that started but gave no usable display must be
    // ended and reaped too.
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (!ok)
        return;
    if (hadDisplay)
        setenv("DISPLAY", previousDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}
