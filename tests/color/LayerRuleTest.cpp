// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The colour layer holds data and rules only: the USB plug-in and the probe link it, so it must
// not pull in the windows, the dialogs or the application. The rule is checked on everything a
// file of color/ reaches through the tree's own headers, so a header that brings a window header
// along breaks it as surely as a direct include. The dialogs of ui/ are shown by the application
// shell and must not reach back into app/ the same way.

namespace {

namespace fs = std::filesystem;

// A header that makes a file depend on windows: every window and control family includes
// WindowBase.h, so reaching it is what counts; menus and the toolkit's own headers stand apart.
bool IsWindowHeader(const std::string& include) {
    return include == "platform/WindowBase.h" || include == "platform/WindowInternal.h" ||
           include == "platform/Menu.h" || include.rfind("ui/", 0) == 0 ||
           include.rfind("app/", 0) == 0 || include.rfind("<Q", 0) == 0;
}

// What a file includes: quoted names as written, angle names with their brackets. (No
// <regex>: it would cost this one file more compile time than the rest of the folder.)
std::vector<std::string> IncludesOf(const fs::path& file) {
    std::vector<std::string> includes;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#')
            continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0)
            continue;
        at = line.find_first_not_of(" \t", at + 7);
        if (at == std::string::npos || (line[at] != '"' && line[at] != '<'))
            continue;
        const std::size_t end = line.find(line[at] == '"' ? '"' : '>', at + 1);
        if (end == std::string::npos)
            continue;
        includes.push_back(line[at] == '"' ? line.substr(at + 1, end - at - 1)
                                           : line.substr(at, end - at + 1));
    }
    return includes;
}

bool IsApplicationHeader(const std::string& include) {
    return include.rfind("app/", 0) == 0;
}

// Each file under root/folder that reaches a forbidden header, with the chain of includes that
// leads there ("color/A.cpp -> platform/B.h -> platform/WindowBase.h").
std::vector<std::string>
ForbiddenIncludeChains(const fs::path& root, const std::string& folder,
                       const std::function<bool(const std::string&)>& forbidden) {
    std::vector<std::string> chains;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string start = fs::relative(entry.path(), root).generic_string();
        // Breadth first, so the chain reported is a shortest one.
        std::map<std::string, std::string> chainTo{{start, start}};
        std::vector<std::string> queue{start};
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const std::string current = queue[next];
            for (const std::string& include : IncludesOf(root / current)) {
                if (chainTo.count(include))
                    continue;
                const std::string chain = chainTo[current] + " -> " + include;
                chainTo[include] = chain;
                if (forbidden(include)) {
                    chains.push_back(chain);
                    continue;
                }
                // Headers of the tree are named from its root; generated and system headers are
                // not in it and end the chain.
                if (include.front() != '<' && fs::is_regular_file(root / include))
                    queue.push_back(include);
            }
        }
    }
    std::sort(chains.begin(), chains.end());
    return chains;
}

TEST(LayerRule, WindowHeadersAreFoundDirectlyAndThroughOtherHeaders) {
    TempDir tree;
    fs::create_directories(tree.File("color"));
    fs::create_directories(tree.File("platform"));
    WriteFile(tree.File("platform/WindowBase.h"), "#pragma once\n");
    WriteFile(tree.File("platform/Buttons.h"), "#include \"platform/WindowBase.h\"\n");
    WriteFile(tree.File("platform/Helper.h"),
              "#include <string>\n#include \"platform/Buttons.h\"\n");
    WriteFile(tree.File("platform/Config.h"), "#include <string>\n");
    WriteFile(tree.File("color/Rules.cpp"),
              "#include \"color/Rules.h\"\n#include \"platform/Config.h\"\n#include \"Gen.h\"\n");
    WriteFile(tree.File("color/Rules.h"), "#pragma once\n#include <vector>\n");
    WriteFile(tree.File("color/Visual.cpp"), "  #  include \"platform/Helper.h\"\n");
    WriteFile(tree.File("color/Paint.cpp"), "#include <QPainter>\n// #include \"ui/Logo.h\"\n");

    EXPECT_EQ(
        ForbiddenIncludeChains(tree.Path(), "color", IsWindowHeader),
        (std::vector<std::string>{"color/Paint.cpp -> <QPainter>",
                                  "color/Visual.cpp -> platform/Helper.h -> platform/Buttons.h -> "
                                  "platform/WindowBase.h"}));
}

std::string Lines(const std::vector<std::string>& chains) {
    std::string report;
    for (const std::string& chain : chains)
        report += chain + "\n";
    return report;
}

TEST(LayerRule, TheColourLayerReachesNoWindowHeader) {
    const std::vector<std::string> chains =
        ForbiddenIncludeChains(TARVOLIN_SOURCE_DIR, "color", IsWindowHeader);
    EXPECT_TRUE(chains.empty()) << Lines(chains);
}

TEST(LayerRule, TheDialogsReachNoApplicationHeader) {
    const std::vector<std::string> chains =
        ForbiddenIncludeChains(TARVOLIN_SOURCE_DIR, "ui", IsApplicationHeader);
    EXPECT_TRUE(chains.empty()) << Lines(chains);
}

} // namespace
