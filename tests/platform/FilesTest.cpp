// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Restores the working folder, which relative program paths are taken against.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& path) : previous(fs::current_path()) {
        fs::current_path(path);
    }
    ~WorkingFolder() { fs::current_path(previous); }

private:
    fs::path previous;
};

TEST(ProgramFile, IsTheRealFileWhateverItWasStartedThrough) {
    TempDir dir;
    const std::string root = fs::canonical(dir.Path()).string();
    fs::create_directories(root + "/opt/tarvolin/bin");
    fs::create_directories(root + "/usr/bin");
    const std::string real = root + "/opt/tarvolin/bin/Tarvolin";
    WriteFile(real, "");
    fs::create_symlink("../../opt/tarvolin/bin/Tarvolin", root + "/usr/bin/tarvolin");
    fs::create_symlink(root + "/usr/bin/tarvolin", root + "/usr/bin/chained");
    WorkingFolder cwd(root + "/usr");

    struct Case {
        std::string word;
        std::string expected;
    };
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::vector<Case> cases = {
        {real, real},
        {root + "/usr/bin/tarvolin", real},       // relative symbolic link, absolute word
        {root + "/usr/bin/chained", real},        // a link to a link
        {"bin/tarvolin", real},                   // relative word through a link
        {"../opt/tarvolin/./bin/Tarvolin", real}, // relative word with dot folders
        {"tarvolin", self},                       // bare name: found through PATH
        {root + "/usr/bin/missing", self},        // a word that names no file
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFilePath(c.word.c_str()), c.expected) << c.word;
    EXPECT_EQ(ProgramFilePath(nullptr), self);
}

} // namespace
