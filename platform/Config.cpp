#include "platform/Config.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What a file looked like when it was last read: a later change by any writer (another Config
// object, another process) shows as a different signature and the file is read again.
struct Signature {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const Signature&) const = default;
};

struct CachedFile {
    Signature signature;
    bool loaded = false;
    std::vector<std::string> lines; // without line ends
    std::string lineEnd = "\n";
};

std::mutex cacheMutex;
std::map<std::string, CachedFile> cache;

Signature SignatureOf(const std::string& path) {
    Signature s;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        s.exists = true;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return s;
}

std::string CacheKey(const std::string& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

CachedFile& Load(const std::string& path) {
    CachedFile& file = cache[CacheKey(path)];
    Signature now = SignatureOf(path);
    if (file.loaded && file.signature == now)
        return file;
    file = CachedFile{};
    file.signature = now;
    file.loaded = true;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return file;
    std::ostringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    if (text.find("\r\n") != std::string::npos)
        file.lineEnd = "\r\n";
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            file.lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        file.lines.push_back(line);
    return file;
}

std::string Trim(const std::string& s) {
    size_t begin = 0, end = s.size();
    while (begin < end && (s[begin] == ' ' || s[begin] == '\t'))
        ++begin;
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r'))
        --end;
    return s.substr(begin, end - begin);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The group name of a header line "[name]", or false.
bool HeaderName(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

// Splits "key=value"; false for lines that are no key lines (comments, blanks, garbage).
bool KeyLine(const std::string& line, std::string& key, std::string& value) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#')
        return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return !key.empty();
}

struct Position {
    bool groupFound = false;
    size_t groupEnd = 0;    // index after the last line that belongs to the group
    size_t lastContent = 0; // index after the last non-blank line of the group
    bool keyFound = false;
    size_t keyLine = 0;
    std::string value;
};

Position Find(const CachedFile& file, const std::string& group, const std::string& key) {
    Position pos;
    bool inGroup = false;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        std::string name, k, v;
        if (HeaderName(file.lines[i], name)) {
            if (inGroup)
                break; // first matching group only
            inGroup = EqualNoCase(name, group);
            if (inGroup) {
                pos.groupFound = true;
                pos.groupEnd = pos.lastContent = i + 1;
            }
            continue;
        }
        if (!inGroup)
            continue;
        pos.groupEnd = i + 1;
        if (!Trim(file.lines[i]).empty())
            pos.lastContent = i + 1;
        if (!pos.keyFound && KeyLine(file.lines[i], k, v) && EqualNoCase(k, key)) {
            pos.keyFound = true;
            pos.keyLine = i;
            pos.value = v;
        }
    }
    return pos;
}

bool WriteAtomically(const std::string& path, const std::string& content) {
    std::error_code ec;
    std::filesystem::path target = std::filesystem::absolute(path, ec);
    if (ec)
        return false;
    // Replace the file a symbolic link points to, not the link.
    if (std::filesystem::is_symlink(target, ec))
        target = std::filesystem::canonical(target, ec);
    std::string temp = target.string() + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    struct stat st {};
    if (ok && ::stat(target.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else if (ok)
        ::fchmod(fd, 0644);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

} // namespace

Config::Config(const std::string& path) : path(path) {}

Config::~Config() = default;

std::string Config::ReadKey(const std::string& key) const {
    std::lock_guard lock(cacheMutex);
    const CachedFile& file = Load(path);
    Position pos = Find(file, group, key);
    return pos.keyFound ? pos.value : std::string();
}

std::string Config::ReadKey(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(cacheMutex);
    const CachedFile& file = Load(path);
    Position pos = Find(file, group, key);
    return pos.keyFound ? pos.value : defaultValue;
}

bool Config::WriteKey(const std::string& key, const std::string& value) {
    std::lock_guard lock(cacheMutex);
    CachedFile file = Load(path);
    Position pos = Find(file, group, key);
    if (pos.keyFound) {
        // Keep the key as it is spelled in the file.
        const std::string& line = file.lines[pos.keyLine];
        std::string spelled = Trim(line.substr(0, line.find('=')));
        file.lines[pos.keyLine] = spelled + "=" + value;
    } else if (pos.groupFound) {
        file.lines.insert(file.lines.begin() + static_cast<long>(pos.lastContent),
                          key + "=" + value);
    } else {
        if (!file.lines.empty() && !Trim(file.lines.back()).empty())
            file.lines.push_back("");
        file.lines.push_back("[" + group + "]");
        file.lines.push_back(key + "=" + value);
    }
    std::string content;
    for (const std::string& line : file.lines)
        content += line + file.lineEnd;
    if (!WriteAtomically(path, content))
        return false;
    file.signature = SignatureOf(path);
    cache[CacheKey(path)] = std::move(file);
    return true;
}

long TextToLong(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > 214748364L)
            break; // stays within 32 bits, as the program's integers do
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}
