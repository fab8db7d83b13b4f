// SPDX-License-Identifier: GPL-3.0-or-later
// tarvolin-probe run as a program against trxsim: what it prints, and how it fails.

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "platform/SerialLine.h"
#include "tests/instrument/SerialTestSupport.h"

// Runs the probe as a child process against a simulated instrument or a pseudo-terminal and checks
// its exit status, output and error text. Probe sends both streams to files in the test's folder,
// waits for the child to end and reads them back into a ProbeRun, so the instrument must be up
// before the call. For another user it starts the copy made by ReachableProbe and changes user
// between fork and execve. The tests expect status 0 for success, 1 for a port or instrument that
// fails and 2 for refused arguments.
extern char** environ;

namespace {

// The status stays -1 when fork or waitpid fails. The child gives 126 when it cannot change user
// and 127 when it cannot start the program; 128 stands for an end other than a normal exit.
struct ProbeRun {
    int status = -1;
    std::string out, err;
};

class ProbeTest : public SerialTest {
protected:
    // The probe writes numbers with the locale's decimal separator.
    ProbeTest() { setenv("LC_ALL", "C", 1); }

    // The probe with its libraries and language files in a folder that any user may read: the
    // build tree may lie where only its owner may enter (a checkout in /root).
    std::string ReachableProbe() {
        namespace fs = std::filesystem;
        const fs::path bin = fs::path(PROBE_PATH).parent_path();
        const fs::path copy = dir.File("stage");
        // The first call makes the copy and later calls in the same test reuse it.
        if (!fs::exists(copy)) {
            fs::create_directories(copy / "bin");
            for (const fs::directory_entry& entry : fs::directory_iterator(bin))
                if (entry.is_regular_file() && (entry.path() == PROBE_PATH ||
                                                entry.path().extension() == ".so"))
                    fs::copy_file(entry.path(), copy / "bin" / entry.path().filename());
            // LNG goes beside bin, the same layout as in the build tree.
            fs::copy(bin.parent_path() / "LNG", copy / "LNG", fs::copy_options::recursive);
            // The test's folder itself has to be opened up, since another user must pass through
            // it to reach the copy below.
            fs::permissions(dir.File(""), fs::perms::owner_all | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read |
                                              fs::perms::others_exec);
        }
        return (copy / "bin" / fs::path(PROBE_PATH).filename()).string();
    }

    // Runs the probe, as the user uid when it is not -1.
    ProbeRun Probe(std::vector<std::string> args, int uid = -1) {
        const std::string program = uid == -1 ? std::string(PROBE_PATH) : ReachableProbe();
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        // These pointers lead into the strings of args, which therefore must not grow or change
        // from here until execve.
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const std::string out = dir.File("probe.out"), err = dir.File("probe.err");
        // The parent opens both files, so a child that changes user needs no right to write in the
        // folder. O_CLOEXEC closes these descriptors at execve, while the duplicates on 1 and 2
        // stay open.
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ProbeRun run;
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(outFd, 1);
            dup2(errFd, 2);
            // The groups go before the user, because after setuid the process no longer has the
            // right to change them.
            if (uid != -1 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(uid)) != 0 ||
                              setuid(static_cast<uid_t>(uid)) != 0))
                _exit(126);
            // Passing environ hands on the LC_ALL set in the constructor. The next line is reached
            // only if execve fails, and _exit then skips the exit handlers and stdio buffers
            // copied from the test process.
            execve(program.c_str(), argv.data(), environ);
            _exit(127);
        }
        close(outFd);
        close(errFd);
        int status;
        // Waiting comes before reading, so the files hold all that the probe wrote.
        if (pid > 0 && waitpid(pid, &status, 0) == pid)
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }
    std::string Settings() const { return dir.File("Tarvolin.ini"); }
};

const std::string Identification = "device name: TRX 62\n"
                                   "software version: 320\n"
                                   "connection: serial\n"
                                   "device class: 0\n"
                                   "device type: 0x10\n"
                                   "scanning table: no\n"
                                   "filter: No filter\n"
                                   "white base: Absolute\n"
                                   "illuminant: D65\n"
                                   "observer: 2\xC2\xB0\n"
                                   "density standard: DIN 16536\n";

TEST_F(ProbeTest, PrintsTheInstrumentAndTheValuesOfEachMeasurement) {
    // PortPath counts from 0, so index 1 is the port that the probe knows as COM2.
    SimProcess sim(PortPath(1), {"--measurements", "2", "--conditions", "2,1,2,0,1"});
    ProbeRun run = Probe({"--settings", Settings(), "--port", "COM2", "--values",
                          "color:1,index:4,density:3,difference:0", "--count", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The identification comes once, then the values in the order asked, for each measurement.
    // From the first to the second the colour rises by 1 (1.25 to 2.25) and the index falls by 1
    // (95 to 94), while the difference stays the same.
    EXPECT_EQ(run.out, Identification + "color:1\t1.25\t2.25\t3.25\n"
                                        "index:4\t95.0000\n"
                                        "density:3\tB\t0.50\n"
                                        "difference:0\t-32.0000\t-32.5000\t-33.0000\n"
                                        "color:1\t2.25\t3.25\t4.25\n"
                                        "index:4\t94.0000\n"
                                        "density:3\tB\t0.75\n"
                                        "difference:0\t-32.0000\t-32.5000\t-33.0000\n");
    EXPECT_EQ(run.err.find("message:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("looking for an instrument on COM2 (" + PortPath(1) + ") at 9600, "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("waiting for a measurement: press the measure key on the instrument"),
              std::string::npos)
        << run.err;
}

TEST_F(ProbeTest, TakesADevicePathAsItStands) {
    SimProcess sim(dir.File("instrument"), {"--class", "2", "--table"});
    ProbeRun run = Probe({"--port", dir.File("instrument")});
    EXPECT_EQ(run.status, 0) << run.err;
    // Only the part before the filter line is compared, so the measuring conditions do not matter
    // here.
    EXPECT_EQ(run.out.substr(0, run.out.find("filter:")), "device name: TRX 62\n"
                                                          "software version: 320\n"
                                                          "connection: serial\n"
                                                          "device class: 2\n"
                                                          "device type: 0x400000\n"
                                                          "scanning table: yes\n");
    EXPECT_EQ(run.err.find("COM1"), std::string::npos) << run.err;
}

TEST_F(ProbeTest, SaysWhyAPortDoesNotOpenNamingWhatWasGiven) {
    // A pseudo-terminal that its user may not open: root passes every permission, so the probe
    // then runs as nobody.
    PtyPeer locked(dir.File("locked"));
    const std::string lockedPath = std::filesystem::read_symlink(dir.File("locked")).string();
    ASSERT_EQ(chmod(lockedPath.c_str(), 0), 0);
    const int asUser = geteuid() == 0 ? 65534 : -1;
    PtyPeer held(dir.File("held"));
    // Holds the port open until the test ends, which the "in use by another program" case below
    // depends on.
    SerialLine holder;
    ASSERT_TRUE(holder.Open(dir.File("held")));

    struct Case {
        std::vector<std::string> args;
        int uid;
        int status;
        std::string says;
    };
    // A port that is accepted but does not open gives status 1; COM5 is refused as an argument and
    // gives 2. In the COM3 case the message names both the port and the path behind it.
    for (const Case& c : {
             Case{{"--port", dir.File("absent")}, -1, 1, dir.File("absent") + ": no such device"},
             Case{{"--port", "/dev/null"}, -1, 1, "/dev/null: not a serial port"},
             Case{{"--port", lockedPath}, asUser, 1, lockedPath + ": permission denied"},
             Case{{"--port", dir.File("held")}, -1, 1,
                  dir.File("held") + ": in use by another program"},
             Case{{"--settings", Settings(), "--port", "COM3"}, -1, 1,
                  "COM3 (" + PortPath(2) + "): no such device"},
             Case{{"--settings", Settings(), "--port", "COM5"}, -1, 2, "not COM5"},
         }) {
        ProbeRun run = Probe(c.args, c.uid);
        EXPECT_EQ(run.status, c.status) << c.says << "\n" << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("message:"), std::string::npos) << run.err;
        // This relies on the port being the last argument of each case.
        if (c.args.back().front() == '/') { // a path, which is no COM port
            EXPECT_EQ(run.err.find("COM1"), std::string::npos) << run.err;
        }
    }
    // A further run, as a case holds only one text to look for: the refusal also names the group
    // that may open the port.
    EXPECT_NE(Probe({"--port", lockedPath}, asUser).err.find("group dialout"), std::string::npos);
}

TEST_F(ProbeTest, TellsAGarbledReplyFromAnErrorWord) {
    struct Case {
        const char* fault;
        std::string says;
    };
    for (const Case& c : {Case{"garbage@06", "no values for color:1: the reply cannot be read"},
                          Case{"errorword@06", "no values for color:1: the instrument answered "
                                               "with the error word 0001"}}) {
        // Each pass has its own simulator, which is gone before the next one takes the same port
        // path. Both faults hit request 06 and give status 1, so only the message tells them
        // apart.
        SimProcess sim(PortPath(0), {"--measurements", "1", "--fault", c.fault});
        ProbeRun run = Probe({"--settings", Settings(), "--port", "COM1", "--values", "color:1"});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST_F(ProbeTest, SaysWhenAReplyDoesNotEnd) {
    SimProcess sim(PortPath(0), {"--measurements", "1", "--trickle", "0.5@06"});
    ProbeRun run = Probe({"--settings", Settings(), "--port", "COM1", "--values", "color:1"});
    EXPECT_EQ(run.status, 1) << run.err;
    // The text sought begins after the number of seconds, so the exact waiting time does not
    // matter.
    EXPECT_NE(run.err.find("s without ending its reply (time-out); check the bit rate"),
              std::string::npos)
        << run.err;
}

TEST_F(ProbeTest, UsageErrorsGiveStatusTwo) {
    // The first list names its type so that the plain braces after it, down to the empty one for
    // no arguments, are read as string vectors too. No simulator runs, since the arguments alone
    // must be enough for the refusal.
    for (std::vector<std::string> args : {std::vector<std::string>{"--port", "COM1", "--usb"},
                                          {"--values", "colour:1", "--usb"},
                                          {"--usb", "--values", "density:2"},
                                          {"--usb", "--count", "0"},
                                          {}}) {
        ProbeRun usage = Probe(args);
        EXPECT_EQ(usage.status, 2) << testing::PrintToString(args);
        EXPECT_NE(usage.err.find("usage: tarvolin-probe"), std::string::npos);
    }
}

} // namespace
