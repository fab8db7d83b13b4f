// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

std::string ResolveExtensionCase(const std::string& path) {
    std::error_code ec;
    fs::path p(path);
    if (fs::exists(p, ec))
        return path;
    fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string stem = p.stem().string();
    const std::string extension = Lower(p.extension().string());
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& candidate = it->path();
        if (candidate.stem().string() == stem && Lower(candidate.extension().string()) == extension)
            return p.has_parent_path() ? candidate.string() : candidate.filename().string();
    }
    return path;
}

bool FileExistsIgnoringExtensionCase(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(ResolveExtensionCase(path), ec);
}

std::string ProgramFilePath(const char* argv0) {
    std::error_code ec;
    const std::string word = argv0 ? argv0 : "";
    // A word with a folder in it names the program file, possibly through symbolic links (a
    // launcher, /usr/bin): the folders the program needs lie beside the real file.
    if (word.find('/') != std::string::npos && fs::exists(word, ec)) {
        fs::path real = fs::canonical(word, ec);
        if (!ec)
            return real.string();
    }
    // A bare name was found through PATH (or the word names nothing): ask the kernel.
    fs::path self = fs::canonical("/proc/self/exe", ec);
    if (!ec)
        return self.string();
    fs::path absolute = fs::absolute(word, ec);
    return ec ? word : absolute.lexically_normal().string();
}

// Set by the build from the install layout (packaging/CMakeLists.txt): the share folder and the
// seed settings file, both relative to the installed program folder.
#ifndef TARVOLIN_INSTALLED_DATA
#define TARVOLIN_INSTALLED_DATA ""
#endif
#ifndef TARVOLIN_INSTALLED_SEED
#define TARVOLIN_INSTALLED_SEED ""
#endif

namespace {
std::string BelowProgram(const std::string& programFolder, const char* relative) {
    if (!*relative)
        return "";
    return (fs::path(programFolder) / relative).lexically_normal().string();
}
} // namespace

bool IsPortableTree(const std::string& programFolder) {
    std::error_code ec;
    return fs::is_directory(fs::path(programFolder).parent_path() / "LNG", ec) ||
           BelowProgram(programFolder, TARVOLIN_INSTALLED_DATA).empty();
}

std::string DataFolder(const std::string& programFolder) {
    if (IsPortableTree(programFolder))
        return fs::path(programFolder).parent_path().string();
    return BelowProgram(programFolder, TARVOLIN_INSTALLED_DATA);
}

std::string PictureFolder(const std::string& programFolder) {
    if (IsPortableTree(programFolder))
        return programFolder;
    return DataFolder(programFolder) + "/bitmaps";
}

std::string InstalledSettingsSeed(const std::string& programFolder) {
    return BelowProgram(programFolder, TARVOLIN_INSTALLED_SEED);
}
