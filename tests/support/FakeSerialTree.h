// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder standing for /dev: names that are links to pseudo-terminals (serial devices that
// answer), plain files and links to nothing.

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

class FakeSerialTree {
public:
    FakeSerialTree();
    ~FakeSerialTree();
    FakeSerialTree(const FakeSerialTree&) = delete;
    FakeSerialTree& operator=(const FakeSerialTree&) = delete;

    const std::string& Path() const { return dir.Path(); }
    std::string File(const std::string& name) const { return dir.File(name); }
    // A terminal under the name (subfolders are made); returns the terminal's own path.
    std::string AddTerminal(const std::string& name);
    // A second name for what another name stands for.
    void AddLink(const std::string& name, const std::string& target);
    void AddFile(const std::string& name);
    void AddDangling(const std::string& name);

private:
    TempDir dir;
    std::vector<int> masters;
};
