// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsLocation.h"

#include "platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Writable as the settings writer sees it: the user may write, and it is not marked read-only
// (root may write anything, yet a tree installed without write bits is meant to stay as it is).
bool Writable(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && ::access(path.c_str(), W_OK) == 0 &&
           (st.st_mode & 0222) != 0;
}

// Every write replaces the file by a new one made in its folder, so both must be writable.
bool BesideIsWritable(const fs::path& file) {
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!Writable(folder))
        return false;
    return !fs::exists(file, ec) || Writable(file);
}

std::string Getenv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Makes each missing folder of the path from the top, so that a failure names the one that
// could not be made and the system's reason for it.
bool MakeFolders(const fs::path& folder, SettingsFolderFailure* failure) {
    fs::path made;
    for (auto part = folder.begin(); part != folder.end(); ++part) {
        made /= *part;
        if (::mkdir(made.c_str(), 0700) == 0)
            continue;
        int error = errno;
        if (error == EEXIST) {
            std::error_code ec;
            // Something that is no folder on the way: the next mkdir names it.
            if (fs::is_directory(made, ec) || std::next(part) != folder.end())
                continue;
            error = ENOTDIR;
        }
        if (failure)
            *failure = {made.string(), std::strerror(error)};
        return false;
    }
    return true;
}

void Seed(const std::vector<fs::path>& seeds, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec))
        return;
    for (const fs::path& from : seeds) {
        if (!fs::is_regular_file(from, ec))
            continue;
        if (!fs::copy_file(from, to, ec))
            return;
        // The administrator's file is read-only; the user's copy must not be.
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                        ec);
        return;
    }
}

} // namespace

SettingsEnvironment SettingsEnvironment::FromProcess(const std::string& programFolder) {
    SettingsEnvironment env{Getenv("XDG_CONFIG_HOME"), Getenv("HOME"), {}, {}, false};
    std::istringstream dirs(Getenv("XDG_CONFIG_DIRS"));
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (fs::path(dir).is_absolute())
            env.configDirs.push_back(dir);
    if (env.configDirs.empty())
        env.configDirs.push_back("/etc/xdg");
    const std::string installed = InstalledSettingsSeed(programFolder);
    if (!installed.empty())
        env.seedFiles.push_back(installed);
    env.installedTree = !IsPortableTree(programFolder);
    return env;
}

std::string ChooseSettingsFile(const std::string& besideProgram, const SettingsEnvironment& env,
                               const std::string& folderName, SettingsFolderFailure* failure) {
    const fs::path beside(besideProgram);
    if (!env.installedTree && BesideIsWritable(beside))
        return besideProgram;
    fs::path configFolder;
    if (fs::path(env.xdgConfigHome).is_absolute())
        configFolder = env.xdgConfigHome;
    else if (fs::path(env.home).is_absolute())
        configFolder = fs::path(env.home) / ".config";
    else
        return besideProgram;
    const fs::path own = configFolder / folderName / beside.filename();
    // Writes make the file, not its folder.
    if (!MakeFolders(own.parent_path(), failure))
        return own.string();
    std::vector<fs::path> seeds{beside};
    for (const std::string& dir : env.configDirs)
        seeds.push_back(fs::path(dir) / folderName / beside.filename());
    seeds.insert(seeds.end(), env.seedFiles.begin(), env.seedFiles.end());
    Seed(seeds, own);
    return own.string();
}
