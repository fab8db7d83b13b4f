// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Config.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sys/file.h>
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
    // The indexes of the group header lines, in order: a large file is searched by its groups,
    // not line by line.
    std::vector<std::size_t> headers;
};

bool HeaderName(const std::string& line, std::string& name);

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

// The file as it is on disk now.
CachedFile ReadFresh(const std::string& path) {
    CachedFile file;
    file.signature = SignatureOf(path);
    file.loaded = true;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return file;
    std::string text;
    if (file.signature.size > 0)
        text.reserve(static_cast<std::size_t>(file.signature.size));
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (text.find("\r\n") != std::string::npos)
        file.lineEnd = "\r\n";
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        const bool ended = end != std::string::npos;
        if (!ended)
            end = text.size();
        std::size_t length = end - begin;
        if (ended && length > 0 && text[end - 1] == '\r')
            --length;
        file.lines.emplace_back(text, begin, length);
        std::string name;
        if (HeaderName(file.lines.back(), name))
            file.headers.push_back(file.lines.size() - 1);
        begin = ended ? end + 1 : end;
    }
    return file;
}

// The content of a file that a burst is writing, or null.
const CachedFile* PendingContent(const std::string& cacheKey);

const CachedFile& Load(const std::string& path) {
    const std::string key = CacheKey(path);
    if (const CachedFile* pendingFile = PendingContent(key))
        return *pendingFile; // what the burst wrote, not yet on disk
    CachedFile& file = cache[key];
    if (!file.loaded || !(file.signature == SignatureOf(path)))
        file = ReadFresh(path);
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
    for (std::size_t h = 0; h < file.headers.size(); ++h) {
        std::string name;
        const std::size_t header = file.headers[h];
        if (!HeaderName(file.lines[header], name) || !EqualNoCase(name, group))
            continue;
        // The first matching group only.
        pos.groupFound = true;
        pos.groupEnd = pos.lastContent = header + 1;
        const std::size_t end =
            h + 1 < file.headers.size() ? file.headers[h + 1] : file.lines.size();
        for (std::size_t i = header + 1; i < end; ++i) {
            std::string k, v;
            pos.groupEnd = i + 1;
            if (!Trim(file.lines[i]).empty())
                pos.lastContent = i + 1;
            if (!pos.keyFound && KeyLine(file.lines[i], k, v) && EqualNoCase(k, key)) {
                pos.keyFound = true;
                pos.keyLine = i;
                pos.value = v;
            }
        }
        break;
    }
    return pos;
}

// Settings writes fail instead of killing the program when the file would grow beyond a size
// limit: the write then returns EFBIG like a full disk's ENOSPC. A handler someone installed on
// purpose stays.
void IgnoreFileSizeSignal() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, nullptr);
    }
}

std::string Reason(int error) {
    return std::strerror(error);
}

// The file a path names once every symbolic link on the way is followed, also when the last
// link points at a file that does not exist yet. 0 or the error.
int FollowLinks(std::filesystem::path path, std::filesystem::path& target) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = path;
            return 0;
        }
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec)
            return ec.value();
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return ELOOP;
}

// A file the user may not write, or one marked read-only (which root could write), is left
// as it is rather than replaced by rename, which only needs the folder to be writable.
int CheckWritable(const std::filesystem::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (::access(target.c_str(), W_OK) != 0)
        return errno;
    return (st.st_mode & 0222) == 0 ? EACCES : 0;
}

// An exclusive advisory lock on the settings file itself, held for a whole read-modify-write,
// so that writers in several processes never lose each other's keys. Every write replaces the
// file, so a lock taken after waiting may be on a file that is gone: then it is taken again on
// the one the path names now. A lock held elsewhere is waited for LockWait: long enough for
// another writer's replacement of even a large file, short enough not to hold up a window.
constexpr auto LockWait = std::chrono::seconds(2);

class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() {
        if (fd >= 0)
            ::close(fd);
    }
    int Take(const std::filesystem::path& target) {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + LockWait;
        for (;;) {
            int handle = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
            bool made = false;
            if (handle < 0 && errno == ENOENT) {
                handle = ::open(target.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                made = handle >= 0;
                if (handle < 0 && errno == EEXIST)
                    continue;
            }
            if (handle < 0)
                return errno;
            while (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
                const int error = errno;
                // A file system without locks still takes the write, unguarded as before.
                if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL)
                    break;
                if ((error != EWOULDBLOCK && error != EINTR) || steady_clock::now() > deadline) {
                    ::close(handle);
                    return error == EINTR ? EWOULDBLOCK : error;
                }
                ::usleep(1000);
            }
            struct stat held {
            }, named{};
            if (::fstat(handle, &held) == 0 && ::stat(target.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                fd = handle;
                created = made;
                mode = held.st_mode & 07777;
                return 0;
            }
            ::close(handle);
        }
    }
    // A file this write created only to lock it goes again when the write fails.
    void RemoveIfCreated(const std::filesystem::path& target) {
        if (created)
            ::unlink(target.c_str());
    }
    mode_t Mode() const { return mode; }

private:
    int fd = -1;
    bool created = false;
    mode_t mode = 0644;
};

// Temporary files are named "<file>.writing-XXXXXX" beside the file.
const char temporaryMark[] = ".writing-";

std::string TemporaryTemplate(const std::filesystem::path& target) {
    return target.string() + temporaryMark + "XXXXXX";
}

// Temporary files of writers that were killed before they could remove them. Every writer
// holds the lock while its temporary file exists, so under the lock any such file is a
// leftover. Only names of our exact form, regular files of our own user.
void RemoveLeftovers(const std::filesystem::path& target) {
    const std::string prefix = target.filename().string() + temporaryMark;
    std::error_code ec;
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlink(it->path().c_str());
    }
}

int WriteAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Writes the whole content to a temporary file beside the target and renames it into place.
// 0 or the error; on an error no temporary file is left.
int ReplaceFile(const std::filesystem::path& target, const std::string& content, mode_t mode) {
    std::string temp = TemporaryTemplate(target);
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, content);
    if (error == 0 && ::fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temp.c_str());
    return error;
}

std::mutex handlerMutex;
std::function<void(const std::string&, const std::string&)> failureHandler;

void ReportFailure(const std::string& path, const std::string& reason) {
    std::function<void(const std::string&, const std::string&)> handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = failureHandler;
    }
    if (handler)
        handler(path, reason);
}

// A file being written: locked, read under the lock, changed in memory, replaced on Flush.
// Outside a burst it lives for one write; inside one, until the outermost burst ends.
struct PendingFile {
    std::string path; // as the Config names it
    std::filesystem::path target;
    FileLock lock;
    CachedFile content;
    int error = 0; // once set, every further write of the burst to this file fails with it
    bool dirty = false;
};

int burstDepth = 0;                                          // under cacheMutex
std::map<std::string, std::unique_ptr<PendingFile>> pending; // by CacheKey, under cacheMutex

const CachedFile* PendingContent(const std::string& cacheKey) {
    auto it = pending.find(cacheKey);
    return it != pending.end() && it->second->error == 0 ? &it->second->content : nullptr;
}

// Locks and reads the file for a write. 0 or the error.
int Begin(PendingFile& file) {
    IgnoreFileSizeSignal();
    int error = FollowLinks(file.path, file.target);
    if (error == 0)
        error = CheckWritable(file.target);
    if (error == 0)
        error = file.lock.Take(file.target);
    if (error != 0)
        return error;
    RemoveLeftovers(file.target);
    // Every writer replaces the file, so a file changed since the cache was filled has another
    // inode, size or time: only then is it read again under the lock.
    auto cached = cache.find(CacheKey(file.path));
    if (cached != cache.end() && cached->second.loaded &&
        cached->second.signature == SignatureOf(file.path)) {
        file.content = std::move(cached->second);
        cache.erase(cached);
    } else {
        file.content = ReadFresh(file.target.string());
    }
    return 0;
}

void Apply(CachedFile& file, const std::string& group, const std::string& key,
           const std::string& value) {
    Position pos = Find(file, group, key);
    if (pos.keyFound) {
        // Keep the key as it is spelled in the file.
        const std::string& line = file.lines[pos.keyLine];
        std::string spelled = Trim(line.substr(0, line.find('=')));
        file.lines[pos.keyLine] = spelled + "=" + value;
    } else if (pos.groupFound) {
        file.lines.insert(file.lines.begin() + static_cast<long>(pos.lastContent),
                          key + "=" + value);
        for (std::size_t& header : file.headers)
            if (header >= pos.lastContent)
                ++header;
    } else {
        if (!file.lines.empty() && !Trim(file.lines.back()).empty())
            file.lines.push_back("");
        file.headers.push_back(file.lines.size());
        file.lines.push_back("[" + group + "]");
        file.lines.push_back(key + "=" + value);
    }
}

// Replaces the file with what was written into it. 0 or the error; the cache then holds what
// the file holds.
int Flush(PendingFile& file) {
    if (file.error != 0 || !file.dirty)
        return file.error;
    file.dirty = false;
    std::size_t size = 0;
    for (const std::string& line : file.content.lines)
        size += line.size() + file.content.lineEnd.size();
    std::string content;
    content.reserve(size);
    for (const std::string& line : file.content.lines)
        content.append(line).append(file.content.lineEnd);
    file.error = ReplaceFile(file.target, content, file.lock.Mode());
    if (file.error != 0) {
        file.lock.RemoveIfCreated(file.target);
        cache.erase(CacheKey(file.path));
        return file.error;
    }
    file.content.signature = SignatureOf(file.path);
    return 0;
}

// The end of a file's write: what was written becomes the cache, the lock goes.
void Release(std::map<std::string, std::unique_ptr<PendingFile>>::iterator it) {
    PendingFile& file = *it->second;
    if (file.error == 0 && !file.dirty)
        cache[it->first] = std::move(file.content);
    pending.erase(it);
}

// Flushes every file of the burst; the reports of the failures, each file once, go out after
// the cache mutex is released.
std::vector<std::pair<std::string, int>> FlushAll() {
    std::vector<std::pair<std::string, int>> failed;
    for (auto& [key, file] : pending) {
        const bool failedBefore = file->error != 0;
        if (Flush(*file) != 0 && !failedBefore)
            failed.emplace_back(file->path, file->error);
    }
    return failed;
}

} // namespace

ConfigBurst::ConfigBurst() {
    std::lock_guard lock(cacheMutex);
    ++burstDepth;
}

ConfigBurst::~ConfigBurst() {
    std::vector<std::pair<std::string, int>> failed;
    {
        std::lock_guard lock(cacheMutex);
        failed = FlushAll();
        if (--burstDepth == 0)
            while (!pending.empty())
                Release(pending.begin());
    }
    for (const auto& [path, error] : failed)
        ReportFailure(path, Reason(error));
}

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
    int error = 0;
    bool report = false;
    {
        std::lock_guard lock(cacheMutex);
        error = Write(key, value, report);
    }
    lastWriteError = error == 0 ? std::string() : Reason(error);
    if (report)
        ReportFailure(path, lastWriteError);
    return error == 0;
}

// Under cacheMutex. Outside a burst the file is replaced at once; inside one the change waits
// in memory, where reads see it, for the burst's end. report tells whether this failure is the
// first of its burst for the file.
int Config::Write(const std::string& key, const std::string& value, bool& report) {
    const std::string cacheKey = CacheKey(path);
    auto it = pending.find(cacheKey);
    if (it == pending.end()) {
        auto file = std::make_unique<PendingFile>();
        file->path = path;
        file->error = Begin(*file);
        report = file->error != 0;
        it = pending.emplace(cacheKey, std::move(file)).first;
    }
    PendingFile& file = *it->second;
    if (file.error == 0) {
        Apply(file.content, group, key, value);
        file.dirty = true; // reads of the burst see it through PendingContent
    }
    int error = file.error;
    if (burstDepth == 0) {
        if (error == 0) {
            error = Flush(file);
            report = error != 0;
        }
        Release(it);
    }
    return error;
}

void SetConfigWriteFailureHandler(
    std::function<void(const std::string& path, const std::string& reason)> handler) {
    std::lock_guard lock(handlerMutex);
    failureHandler = std::move(handler);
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
