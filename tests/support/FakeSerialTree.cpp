// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakeSerialTree.h"

#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Builds a device folder inside a temporary directory out of symbolic links and empty files.
// AddTerminal opens a pseudo-terminal, then has AddLink point the name at the terminal's path. The
// master descriptors stay open until destruction, since closing a master hangs up its terminal.
FakeSerialTree::FakeSerialTree() {
    // Others may look into it (a test that probes as another user).
    chmod(dir.Path().c_str(), 0755);
}

FakeSerialTree::~FakeSerialTree() {
    for (int master : masters)
        close(master);
}

std::string FakeSerialTree::AddTerminal(const std::string& name) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    // Stored before the link is made, so the destructor still closes it if AddLink throws.
    masters.push_back(master);
    const std::string terminal = ptsname(master);
    AddLink(name, terminal);
    return terminal;
}

void FakeSerialTree::AddLink(const std::string& name, const std::string& target) {
    fs::create_directories(fs::path(File(name)).parent_path());
    fs::create_symlink(target, File(name));
}

void FakeSerialTree::AddFile(const std::string& name) {
    fs::create_directories(fs::path(File(name)).parent_path());
    WriteFile(File(name), "");
}

void FakeSerialTree::AddDangling(const std::string& name) {
    AddLink(name, File("nothing-here"));
}
