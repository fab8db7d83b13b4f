// tarvolin-probe run as a program against trxsim: what it prints, and how it fails.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/instrument/SerialTestSupport.h"

extern char** environ;

namespace {

struct ProbeRun {
    int status = -1;
    std::string out, err;
};

class ProbeTest : public SerialTest {
protected:
    // The probe writes numbers with the locale's decimal separator.
    ProbeTest() { setenv("LC_ALL", "C", 1); }

    ProbeRun Probe(std::vector<std::string> args) {
        args.insert(args.begin(), PROBE_PATH);
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const std::string out = dir.File("probe.out"), err = dir.File("probe.err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid;
        ProbeRun run;
        if (posix_spawn(&pid, PROBE_PATH, &actions, nullptr, argv.data(), environ) == 0) {
            int status;
            waitpid(pid, &status, 0);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }
    std::string Settings() const { return dir.File("Tarvolin.ini"); }
};

const std::string Identification = "device name: TRX 62\n"
                                   "software version: 320\n"
                                   "device class: 0\n"
                                   "device type: 0x10\n"
                                   "scanning table: no\n"
                                   "filter: No\n"
                                   "white base: Abs\n"
                                   "illuminant: D65\n"
                                   "observer: 2\xC2\xB0\n"
                                   "density standard: DIN\n";

TEST_F(ProbeTest, PrintsTheInstrumentAndTheValuesOfEachMeasurement) {
    SimProcess sim(PortPath(1), {"--measurements", "2", "--conditions", "2,1,2,0,1"});
    ProbeRun run = Probe({"--settings", Settings(), "--port", "COM2", "--values",
                          "color:1,index:4,density:3,difference:0", "--count", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Identification + "color:1\t1.25\t2.25\t3.25\n"
                                        "index:4\t95.0000\n"
                                        "density:3\tB\t0.50\n"
                                        "difference:0\t-32.0000\t-32.5000\t-33.0000\n"
                                        "color:1\t2.25\t3.25\t4.25\n"
                                        "index:4\t94.0000\n"
                                        "density:3\tB\t0.75\n"
                                        "difference:0\t-32.0000\t-32.5000\t-33.0000\n");
    EXPECT_EQ(run.err.find("message:"), std::string::npos) << run.err;
}

TEST_F(ProbeTest, TakesADevicePathAsItStands) {
    SimProcess sim(dir.File("instrument"), {"--class", "2", "--table"});
    ProbeRun run = Probe({"--port", dir.File("instrument")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find("filter:")), "device name: TRX 62\n"
                                                          "software version: 320\n"
                                                          "device class: 0\n"
                                                          "device type: 0x400000\n"
                                                          "scanning table: yes\n");
}

TEST_F(ProbeTest, FailuresGoToStandardErrorWithAnExitStatus) {
    ProbeRun missing = Probe({"--settings", Settings(), "--port", "COM3"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("tarvolin-probe: message: "), std::string::npos)
        << "the port's own message, answered: " << missing.err;
    EXPECT_NE(missing.err.find("no instrument answers on COM3"), std::string::npos) << missing.err;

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
