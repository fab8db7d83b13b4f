#pragma once
// INI settings file. Groups and keys are 8-bit texts compared without regard to case; a missing
// file, group or key reads as empty. The layout of the file is kept as written. Every write
// replaces the file atomically (through a symbolic link: its target), under an advisory lock on
// the file so that writers in several processes never lose each other's keys, and every read
// sees what another Config object on the same file wrote before. A read-only file is not
// replaced.

#include <functional>
#include <string>

class Config {
public:
    explicit Config(const std::string& path);
    ~Config();

    void SetGroup(const std::string& group) { this->group = group; }
    const std::string& GetGroup() const { return group; }
    std::string ReadKey(const std::string& key) const;
    std::string ReadKey(const std::string& key, const std::string& defaultValue) const;
    // Creates the file, group and key as needed. False when the file could not be written; the
    // file then stays as it was.
    bool WriteKey(const std::string& key, const std::string& value);
    // Empty after a successful write, else the reason the last write of this object failed.
    std::string LastWriteError() const { return lastWriteError; }
    const std::string& GetPathName() const { return path; }

private:
    int Write(const std::string& key, const std::string& value); // 0 or the error

    std::string path;
    std::string group;
    std::string lastWriteError;
};

// Called on every failed settings write of any Config object with the file's path and the
// reason; the application reports it. Empty function: no report.
void SetConfigWriteFailureHandler(
    std::function<void(const std::string& path, const std::string& reason)> handler);

// The platform's text-to-integer conversion: leading blanks, an optional sign, then digits;
// anything else ends the number, and text without digits is 0.
long TextToLong(const std::string& text);
