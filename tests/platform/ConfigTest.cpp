// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Config.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <sys/file.h>
#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Checks a settings store in INI format: reading and writing single keys, the layout it preserves,
// and how the file on disk is replaced. The tests choose a group with SetGroup before the first
// ReadKey or WriteKey, and many compare the exact bytes of the file afterwards. A write puts a new
// file in the old one's place and respects a lock held elsewhere, so a failed write or a killed
// process must leave the former content whole. ConfigBurst gathers the writes made during its
// lifetime and brings them to disk when it ends. Child processes carry the cases that limit or
// kill a process.
TEST(Config, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
    TempDir dir;
    Config config(dir.File("new.ini"));
    config.SetGroup("Settings");
    EXPECT_EQ(config.ReadKey("language"), "");
    EXPECT_EQ(config.ReadKey("language", "7"), "7");
    // Reading must not create the file, not even when a default value was returned.
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.ini")));
    EXPECT_TRUE(config.WriteKey("language", "1"));
    EXPECT_EQ(ReadFile(dir.File("new.ini")), "[Settings]\nlanguage=1\n");
}

TEST(Config, ReadThroughOneObjectSeesWriteThroughAnother) {
    TempDir dir;
    Config reader(dir.File("s.ini"));
    reader.SetGroup("Settings");
    EXPECT_EQ(reader.ReadKey("Port"), "");
    // The values "2" and "3" give files of equal length, so a reader that noticed changes by size
    // alone would return the stale value on the second pass.
    for (const char* value : {"2", "3", "10"}) {
        Config writer(dir.File("s.ini"));
        writer.SetGroup("Settings");
        writer.WriteKey("Port", value);
        EXPECT_EQ(reader.ReadKey("Port"), value);
    }
}

TEST(Config, GroupAndKeyNamesIgnoreCaseAndKeepTheirSpelling) {
    TempDir dir;
    WriteFile(dir.File("s.ini"), "[Settings]\r\nDeviceClass=2\r\n");
    Config config(dir.File("s.ini"));
    config.SetGroup("SETTINGS");
    EXPECT_EQ(config.ReadKey("deviceclass"), "2");
    config.WriteKey("DEVICECLASS", "5");
    // The write found the entry despite the different case and changed only its value:
    // "DeviceClass" keeps the spelling in the file, and the line ends stay CR LF.
    EXPECT_EQ(ReadFile(dir.File("s.ini")), "[Settings]\r\nDeviceClass=5\r\n");
}

TEST(Config, WriteKeepsTheLayoutAsWritten) {
    TempDir dir;
    const std::string before =
        "; written by hand\r\n[A]\r\nx = 1\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nz=3\r\n";
    WriteFile(dir.File("s.ini"), before);
    Config config(dir.File("s.ini"));
    config.SetGroup("B");
    // The new key belongs directly after the last entry of [B], before the blank line that
    // separates it from [C], not at the end of the file.
    config.WriteKey("new", "v");
    config.SetGroup("A");
    // The spaces around the equals sign are not part of the value, yet "x = 1" stays as it is in
    // the file.
    EXPECT_EQ(config.ReadKey("x"), "1");
    config.SetGroup("D");
    // Group D does not exist yet, so the write appends a blank line, the header and the key, all
    // with the CR LF ends the file already uses.
    config.WriteKey("w", "4");
    EXPECT_EQ(ReadFile(dir.File("s.ini")),
              "; written by hand\r\n[A]\r\nx = 1\r\n\r\n[B]\r\ny=2\r\nnew=v\r\n\r\n[C]\r\nz=3\r\n"
              "\r\n[D]\r\nw=4\r\n");
}

TEST(Config, GarbageReadsAsEmptyAndDoesNotStopAWrite) {
    TempDir dir;
    // The explicit length is needed because the text holds a null byte, at which a plain C string
    // would end. The 16 bytes stop after "=x", so the file also ends without a line end.
    WriteFile(dir.File("s.ini"), std::string("\x01\xff[[=\0garbage\n=x\n", 16));
    Config config(dir.File("s.ini"));
    config.SetGroup("Settings");
    EXPECT_EQ(config.ReadKey("language"), "");
    EXPECT_TRUE(config.WriteKey("language", "0"));
    EXPECT_EQ(config.ReadKey("language"), "0");
}

TEST(Config, WriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFile(path, "[G]\nk=old\n");
    struct stat before {};
    ::stat(path.c_str(), &before);
    Config config(path);
    config.SetGroup("G");
    ASSERT_TRUE(config.WriteKey("k", "new"));
    struct stat after {};
    ::stat(path.c_str(), &after);
    // Overwriting in place would keep the inode number. A different one shows that a reader with
    // the old file open never sees half-written content.
    EXPECT_NE(before.st_ino, after.st_ino); // a new file was renamed into place
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// Returns the bare names of the entries in a folder. A directory iterator has no defined order, so
// they are sorted to make comparison with a fixed list possible.
std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs body in a child process and returns its wait status.
int InChild(const std::function<int()>& body) {
    // The child leaves through _exit, so neither the destructors of the parent's objects nor exit
    // handlers run a second time in it. The raw wait status is returned, which lets callers tell a
    // normal exit from death by a signal.
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(Config, WriteBeyondTheFileSizeLimitFailsAndLeavesTheFileAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFile(path, "[G]\nk=old\n");
    // The child has the default action of SIGXFSZ (which ends the process); root is limited too.
    int status = InChild([&] {
        // With the default action, a write past the limit would end the child unless WriteKey
        // deals with the signal itself. The WIFEXITED check below tells the two outcomes apart.
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit tiny {};
        ::getrlimit(RLIMIT_FSIZE, &tiny);
        // Only the soft limit is lowered. Eight bytes are fewer than the 10 of the existing file,
        // so no complete replacement can fit.
        tiny.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        Config config(path);
        config.SetGroup("G");
        bool written = config.WriteKey("k", "a value longer than the limit");
        // Exit code 0 needs all three: the write reports failure, an error text is kept, and the
        // object still reads the old value instead of the one it could not save.
        return !written && !config.LastWriteError().empty() && config.ReadKey("k") == "old" ? 0
                                                                                           : 1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(path), "[G]\nk=old\n");
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"s.ini"});
}

// Two children add 500 different keys each to the same file. Each write has to take in what the
// other process stored since the last one; a writer that saved its own earlier view would drop the
// other's keys.
TEST(Config, TwoProcessesWritingIntoOneFileLoseNoKey) {
    TempDir dir;
    const std::string path = dir.File("s.ini");
    const int keys = 500;
    auto writer = [&](const std::string& prefix) {
        return [&, prefix] {
            Config config(path);
            config.SetGroup("G");
            for (int i = 0; i < keys; ++i)
                if (!config.WriteKey(prefix + std::to_string(i), std::to_string(i)))
                    return 1;
            return 0;
        };
    };
    // The first child is started without waiting for it, since InChild returns only after its own
    // child has ended. That way both writers can overlap.
    pid_t first = ::fork();
    if (first == 0)
        ::_exit(writer("a")());
    int second = InChild(writer("b"));
    int firstStatus = 0;
    ::waitpid(first, &firstStatus, 0);
    ASSERT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
    ASSERT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0);
    Config config(path);
    config.SetGroup("G");
    int lost = 0;
    // Looks up a0 to a499 and b0 to b499 and counts each key whose value is not its own number.
    for (int i = 0; i < keys; ++i)
        for (const char* prefix : {"a", "b"})
            lost += config.ReadKey(prefix + std::to_string(i)) != std::to_string(i);
    EXPECT_EQ(lost, 0);
}

// Replacing a file by rename needs write permission on the folder, not on the file, so the file's
// own read-only mode has to be honoured by the store. The handler and LastWriteError must both
// give the reason.
TEST(Config, ReadOnlyFileIsNotReplacedAndTheFailureIsReported) {
    TempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFile(path, "[G]\nk=old\n");
    ::chmod(path.c_str(), 0444);
    std::vector<std::string> reports;
    SetConfigWriteFailureHandler(
        [&](const std::string& file, const std::string& reason) { reports.push_back(file + ": " + reason); });
    Config config(path);
    config.SetGroup("G");
    EXPECT_FALSE(config.WriteKey("k", "new"));
    // The handler refers to the local vector, so it is removed before that goes out of scope.
    SetConfigWriteFailureHandler(nullptr);
    EXPECT_EQ(config.LastWriteError(), std::strerror(EACCES));
    EXPECT_EQ(reports, std::vector<std::string>{path + ": " + std::strerror(EACCES)});
    EXPECT_EQ(ReadFile(path), "[G]\nk=old\n");
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The mask drops the file type bits and leaves the permissions, which the refused write must
    // not have changed.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"s.ini"});
    ::chmod(path.c_str(), 0644);
    EXPECT_TRUE(config.WriteKey("k", "new"));
    EXPECT_EQ(config.LastWriteError(), "");
}

// A rename onto the link itself would turn it into a plain file and leave the target untouched.
// The write has to resolve the link first and do its work in the target's folder, creating the
// target when the link dangles.
TEST(Config, WriteThroughASymbolicLinkReplacesItsTargetInTheTargetsFolder) {
    struct Case {
        const char* name;
        const char* before; // the target's content, nullptr: the link dangles
        bool relative;
    };
    for (const Case& c : {Case{"existing", "[G]\nk=old\n", false}, Case{"dangling", nullptr, false},
                          Case{"relative", "[G]\nk=old\n", true}}) {
        TempDir dir;
        std::filesystem::create_directory(dir.File("real"));
        std::filesystem::create_directory(dir.File("home"));
        const std::string target = dir.File("real/s.ini");
        if (c.before)
            WriteFile(target, c.before);
        const std::string link = dir.File("home/s.ini");
        // A relative link text counts from the folder that holds the link, so "../real/s.ini"
        // leads from home to real, whatever the working folder is.
        std::filesystem::create_symlink(c.relative ? "../real/s.ini" : target, link);
        Config config(link);
        config.SetGroup("G");
        EXPECT_TRUE(config.WriteKey("k", "new")) << c.name << ": " << config.LastWriteError();
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.name;
        EXPECT_EQ(ReadFile(target), "[G]\nk=new\n") << c.name;
        EXPECT_EQ(FileNames(dir.File("real")), std::vector<std::string>{"s.ini"}) << c.name;
        EXPECT_EQ(FileNames(dir.File("home")), std::vector<std::string>{"s.ini"}) << c.name;
    }
}

TEST(Config, WriteRemovesTemporaryFilesOfKilledWritersOnly) {
    TempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFile(path, "[G]\nk=old\n");
    // The first two names match this file's pattern: its name, ".writing-" and six characters. The
    // others must survive: "long123" has seven characters, two lack the marker, and the last
    // belongs to t.ini.
    for (const char* name : {"s.ini.writing-a1B2c3", "s.ini.writing-Zz9900", "s.ini.writing-long123",
                             "s.ini.backup", "s.ini.abcdef", "t.ini.writing-a1B2c3"})
        WriteFile(dir.File(name), "left over");
    Config config(path);
    config.SetGroup("G");
    ASSERT_TRUE(config.WriteKey("k", "new"));
    EXPECT_EQ(FileNames(dir.Path()),
              (std::vector<std::string>{"s.ini", "s.ini.abcdef", "s.ini.backup",
                                        "s.ini.writing-long123", "t.ini.writing-a1B2c3"}));
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// Follows the inode number to count replacements. The end of the inner burst brings out its own
// write and the outer one still pending, in a single replacement; key b then waits for the outer
// end. Until then another Config object in the same process already reads the pending values.
TEST(ConfigBurst, WritesOfABurstReplaceTheFileOnceAtItsEndAndReadsSeeThemMeanwhile) {
    TempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFile(path, "[G]\nk=old\n");
    const ino_t before = Inode(path);
    Config writer(path), reader(path);
    writer.SetGroup("G");
    reader.SetGroup("G");
    {
        ConfigBurst burst;
        EXPECT_TRUE(writer.WriteKey("k", "new"));
        {
            ConfigBurst inner;
            EXPECT_TRUE(writer.WriteKey("a", "1"));
            EXPECT_EQ(ReadFile(path), "[G]\nk=old\n") << "nothing on disk before a burst ends";
            EXPECT_EQ(reader.ReadKey("k"), "new");
        }
        // An inner burst's end is a step the user sees: its writes are on disk.
        EXPECT_EQ(ReadFile(path), "[G]\nk=new\na=1\n");
        const ino_t afterInner = Inode(path);
        EXPECT_NE(afterInner, before);
        EXPECT_TRUE(writer.WriteKey("b", "2"));
        EXPECT_EQ(Inode(path), afterInner);
    }
    EXPECT_EQ(ReadFile(path), "[G]\nk=new\na=1\nb=2\n");
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"s.ini"});
    {
        ConfigBurst unchanged; // a burst without writes leaves the file alone
    }
    EXPECT_EQ(ReadFile(path), "[G]\nk=new\na=1\nb=2\n");
}

// SIGKILL runs no destructors, so a burst cut short never reaches its end and its two writes are
// gone together. The first pass leaves the file unchanged, which gives the second pass the same
// starting content.
TEST(ConfigBurst, AProcessKilledInABurstLeavesTheFileAsItWasAndOneKilledAfterItKeepsIt) {
    TempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFile(path, "[G]\nk=old\n");
    for (bool ended : {false, true}) {
        const int status = InChild([&] {
            Config config(path);
            config.SetGroup("G");
            {
                ConfigBurst burst;
                config.WriteKey("k", ended ? "kept" : "lost");
                config.WriteKey("x", "1");
                if (!ended)
                    ::kill(::getpid(), SIGKILL);
            }
            ::kill(::getpid(), SIGKILL);
            // Not reached; it gives the lambda the int result that InChild expects.
            return 0;
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(ReadFile(path), ended ? "[G]\nk=kept\nx=1\n" : "[G]\nk=old\n") << ended;
        EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"s.ini"}) << ended;
    }
}

TEST(ConfigBurst, ALockHeldElsewhereIsWaitedForOncePerBurstAndReportedOnce) {
    TempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFile(path, "[G]\nk=old\n");
    // A flock lock belongs to the open file description, so this separate open blocks the store's
    // writes even though both are in one process.
    const int held = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::vector<std::string> reports;
    SetConfigWriteFailureHandler(
        [&](const std::string& file, const std::string& reason) { reports.push_back(file + ": " + reason); });
    Config config(path);
    config.SetGroup("G");
    const auto start = std::chrono::steady_clock::now();
    {
        ConfigBurst burst;
        // Each write of the burst returns false, though only one report is expected for all four.
        for (const char* key : {"k", "a", "b", "c"})
            EXPECT_FALSE(config.WriteKey(key, "new")) << key;
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    SetConfigWriteFailureHandler(nullptr);
    ::close(held);
    EXPECT_EQ(reports.size(), 1u);
    // One wait for the whole burst, not one for each of its four writes.
    EXPECT_LT(waited, std::chrono::seconds(4));
    EXPECT_EQ(ReadFile(path), "[G]\nk=old\n");
    // The lock is free again: the next burst writes.
    {
        ConfigBurst burst;
        EXPECT_TRUE(config.WriteKey("k", "new"));
    }
    EXPECT_EQ(ReadFile(path), "[G]\nk=new\n");
}

// Covers text without a number as well: "" and "x4" give 0, while "4x" gives 4 because reading
// stops at the first character that is not a digit. A leading space or sign is accepted.
TEST(Config, TextToLongReadsLeadingDigitsOnly) {
    struct Case {
        const char* text;
        long value;
    };
    for (const Case& c : {Case{"", 0}, Case{"12", 12}, Case{" 7", 7}, Case{"-3", -3}, Case{"4x", 4},
                          Case{"x4", 0}, Case{"+9", 9}})
        EXPECT_EQ(TextToLong(c.text), c.value) << c.text;
}

} // namespace
