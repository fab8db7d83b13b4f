// SPDX-License-Identifier: GPL-3.0-or-later
// The box of a port that does not open names the port and the reason the system gave.

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "instrument/SerialPort.h"
#include "platform/SerialLine.h"
#include "tests/instrument/SerialTestSupport.h"

namespace {

using PortOpenReasonTest = SerialTest;

// Opens a port that is expected to fail and compares the text of the resulting box. BoxOfOpen
// makes a SerialPort of its own, asks for the message and returns the box text, or "(no box)" if
// the port opened or the number of boxes did not grow by exactly one. One test provokes a missing
// device, a plain file and a busy terminal; the other runs the helper in a child process without
// privileges and brings the text back through a pipe.
std::string BoxOfOpen(ScriptedResponder& responder, int port) {
    SerialPort serial(2048);
    const std::size_t before = responder.Boxes().size();
    if (serial.Open(port, true) || responder.Boxes().size() != before + 1)
        return "(no box)";
    return responder.Boxes().back().text;
}

// Nothing is created for port 0, so it is missing. Port 2 is held by this very process, which is
// why the expected text names our own process name and number.
TEST_F(PortOpenReasonTest, NamesTheReasonAndTheProcessThatHoldsThePort) {
    WriteFile(PortPath(1), "a plain file");
    PtyPeer peer(PortPath(2));
    SerialLine holder;
    ASSERT_TRUE(holder.Open(PortPath(2)));
    std::string self;
    std::ifstream("/proc/self/comm") >> self;

    const struct {
        int port;
        std::string text;
    } cases[] = {
        {0, "COM1 (" + PortPath(0) + "): no such device. Connect the instrument"},
        {1, "COM2 (" + PortPath(1) + "): not a serial device. Choose the device"},
        {2, "COM3 (" + PortPath(2) + "): in use by another program (" + self + ", process " +
                std::to_string(getpid()) + "). Close that program, then connect again."},
    };
    for (const auto& c : cases) {
        const std::string text = BoxOfOpen(responder, c.port);
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
    }
}

// Root opens anything, so the port is opened as nobody, on a terminal nobody may not open in a
// folder nobody may enter.
TEST_F(PortOpenReasonTest, ATerminalWithoutPermissionSaysSoWithTheGroupToJoin) {
    PtyPeer peer(PortPath(0));
    ASSERT_EQ(chmod(PortPath(0).c_str(), 0), 0);
    ASSERT_EQ(chmod(std::filesystem::path(PortPath(0)).parent_path().c_str(), 0755), 0);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // Giving up root cannot be undone, so it happens in a child and the remaining tests keep their
    // rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        // The group goes first, as after setuid the process may no longer change it. A run without
        // root skips this: mode 0 shuts out the owner too.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        const std::string text = BoxOfOpen(responder, 0);
        const bool written =
            write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        // _exit skips the destructors and the test framework's own ending, which belong to the
        // parent. Status 2 means the ids could not be changed, 3 that the text was not fully
        // written.
        _exit(written ? 0 : 3);
    }
    // While the parent holds a write end, read would never report the end of the pipe and the loop
    // below would hang.
    close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(text, "COM1 (" + PortPath(0) +
                        "): permission denied. Add your user to the group dialout (sudo usermod "
                        "-aG dialout YOUR_NAME), then log out and in again.");
}

} // namespace
