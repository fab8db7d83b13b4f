#include "platform/SettingsLocation.h"

#include <cstdlib>
#include <filesystem>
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

void Seed(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec) || !fs::is_regular_file(from, ec))
        return;
    if (!fs::copy_file(from, to, ec))
        return;
    // The file beside an installed program is read-only; the user's copy must not be.
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
}

} // namespace

bool IsPortableTree(const std::string& besideProgram) {
    return BesideIsWritable(fs::path(besideProgram));
}

SettingsEnvironment SettingsEnvironment::FromProcess() {
    return {Getenv("XDG_CONFIG_HOME"), Getenv("HOME")};
}

std::string ChooseSettingsFile(const std::string& besideProgram, const SettingsEnvironment& env,
                               const std::string& folderName) {
    const fs::path beside(besideProgram);
    if (BesideIsWritable(beside))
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
    std::error_code ec;
    fs::create_directories(own.parent_path(), ec);
    if (!ec)
        Seed(beside, own);
    return own.string();
}
