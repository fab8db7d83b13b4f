// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: a settings file of arbitrary bytes, one key written into it. The key reads
// back as written from the file on disk, and the other keys asked for read as before.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/Config.h"

namespace {

// Group and key names as the program writes them.
std::string Name(FuzzedDataProvider& in) {
    std::string name;
    for (char c : in.ConsumeRandomLengthString(12))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
            name += c;
    return name.empty() ? "k" : name;
}

// A value on one line, without the blanks that reading trims.
std::string Value(FuzzedDataProvider& in) {
    std::string value;
    for (char c : in.ConsumeRandomLengthString(40))
        if (c != '\r' && c != '\n')
            value += c;
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.erase(0, 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    return value;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const std::string& SettingsPath() {
    static const std::string path = [] {
        const char* shm = "/dev/shm";
        std::string folder = (access(shm, W_OK) == 0 ? std::string(shm) : "/tmp") +
                             "/config-fuzz-XXXXXX";
        if (!mkdtemp(folder.data()))
            std::abort();
        static std::string made;
        made = folder;
        std::atexit([] { std::filesystem::remove_all(made); });
        return folder + "/s.ini";
    }();
    return path;
}

// Every run stamps the file with a time of its own, so that a read never takes an earlier run's
// file from the cache, whatever the resolution of the file system's times.
void Stamp(const std::string& path) {
    static long long run = 0;
    ++run;
    timespec times[2] = {{run / 1000000000LL, run % 1000000000LL},
                         {run / 1000000000LL, run % 1000000000LL}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string group = Name(in), key = Name(in), value = Value(in);
    std::vector<std::pair<std::string, std::string>> others;
    for (int i = in.ConsumeIntegralInRange(0, 4); i > 0; --i) {
        std::string otherGroup = Name(in), otherKey = Name(in);
        if (!(SameName(otherGroup, group) && SameName(otherKey, key)))
            others.emplace_back(otherGroup, otherKey);
    }
    const std::string content = in.ConsumeRemainingBytesAsString();

    const std::string& path = SettingsPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(content.data(), 1, content.size(), file) != content.size())
        std::abort();
    std::fclose(file);
    Stamp(path);

    Config config(path);
    std::vector<std::string> before;
    for (const auto& [otherGroup, otherKey] : others) {
        config.SetGroup(otherGroup);
        before.push_back(config.ReadKey(otherKey));
    }
    config.SetGroup(group);
    if (!config.WriteKey(key, value) || !config.LastWriteError().empty())
        __builtin_trap();
    Stamp(path); // read what is on disk, not what the writer cached

    Config reader(path);
    reader.SetGroup(group);
    if (reader.ReadKey(key) != value)
        __builtin_trap();
    for (std::size_t i = 0; i < others.size(); ++i) {
        reader.SetGroup(others[i].first);
        if (reader.ReadKey(others[i].second) != before[i])
            __builtin_trap();
    }
    return 0;
}
