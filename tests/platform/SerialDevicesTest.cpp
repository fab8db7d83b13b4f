// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/SerialDevices.h"
#include "platform/SerialLine.h"
#include "tests/support/FakeSerialTree.h"

namespace {

using Listed = std::vector<std::pair<std::string, SerialOpenFailure>>;

Listed Scan(const FakeSerialTree& tree) {
    Listed listed;
    for (const SerialDevice& device : FindSerialDevices(tree.Path()))
        listed.emplace_back(device.path.substr(tree.Path().size() + 1), device.state);
    return listed;
}

TEST(SerialDevices, StableNamesFirstThenTerminalsInNumberOrderEachDeviceOnce) {
    FakeSerialTree tree;
    const std::string adapter = tree.AddTerminal("serial/by-id/usb-Korvatek_TRX_52-if00-port0");
    tree.AddLink("ttyUSB0", adapter); // the by-id name already stands for it
    tree.AddDangling("serial/by-id/usb-unplugged-if00-port0");
    tree.AddTerminal("ttyUSB10");
    tree.AddTerminal("ttyUSB2");
    tree.AddTerminal("ttyUSB123456789012345678901234567890"); // more digits than a long holds
    tree.AddFile("ttyUSB3");                                  // not a terminal
    tree.AddTerminal("ttyACM0");
    tree.AddTerminal("ttyS1");
    tree.AddDangling("ttyS0"); // a port without hardware behind it
    tree.AddFile("ttyS2");
    tree.AddTerminal("ttySX"); // not one of the numbered names
    tree.AddTerminal("tty0x");
    SerialLine holder;
    ASSERT_TRUE(holder.Open(tree.AddTerminal("ttyS4")));

    const Listed expected = {
        {"serial/by-id/usb-Korvatek_TRX_52-if00-port0", SerialOpenFailure::None},
        {"ttyUSB2", SerialOpenFailure::None},
        {"ttyUSB10", SerialOpenFailure::None},
        {"ttyUSB123456789012345678901234567890", SerialOpenFailure::None},
        {"ttyACM0", SerialOpenFailure::None},
        {"ttyS1", SerialOpenFailure::None},
        {"ttyS4", SerialOpenFailure::Busy},
    };
    EXPECT_EQ(Scan(tree), expected);
}

TEST(SerialDevices, NoDevicesInAnEmptyOrMissingFolder) {
    FakeSerialTree tree;
    EXPECT_TRUE(Scan(tree).empty());
    EXPECT_TRUE(FindSerialDevices(tree.File("no-such-folder")).empty());
}

TEST(SerialDevices, ProbeTellsWhyADeviceCannotBeUsed) {
    FakeSerialTree tree;
    tree.AddFile("plain");
    tree.AddDangling("gone");
    const std::string terminal = tree.AddTerminal("free");
    EXPECT_EQ(ProbeSerialDevice(tree.File("free")).state, SerialOpenFailure::None);
    EXPECT_EQ(ProbeSerialDevice(tree.File("plain")).state, SerialOpenFailure::NotATerminal);
    EXPECT_EQ(ProbeSerialDevice(tree.File("gone")).state, SerialOpenFailure::Missing);
    // The probe itself leaves the device free for the connection.
    SerialLine line;
    EXPECT_TRUE(line.Open(terminal));
    EXPECT_EQ(ProbeSerialDevice(terminal).state, SerialOpenFailure::Busy);
}

// A USB adapter the user may not open is still offered, with the reason. Root may open
// anything, so then the scan runs as nobody.
TEST(SerialDevices, AdapterWithoutPermissionIsListedAsSuch) {
    FakeSerialTree tree;
    const std::string terminal = tree.AddTerminal("ttyUSB0");
    tree.AddTerminal("ttyS0");
    ASSERT_EQ(chmod(terminal.c_str(), 0), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        const std::vector<SerialDevice> found = FindSerialDevices(tree.Path());
        // Only the adapter: ttyS0 belongs to root and its group, like the real ports.
        const bool asExpected = found.size() == 1 && found[0].path == tree.File("ttyUSB0") &&
                                found[0].state == SerialOpenFailure::NoPermission;
        _exit(asExpected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
