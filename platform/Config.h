// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// INI settings file. Groups and keys are 8-bit texts compared without regard to case; a missing
// file, group or key reads as empty. The layout of the file is kept as written. Every write
// replaces the file atomically (through a symbolic link: its target), under an advisory lock on
// the file so that writers in several processes never lose each other's keys, and every read
// sees what another Config object on the same file wrote before. A read-only file is not
// replaced. Writes within a ConfigBurst go out together.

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
    int Write(const std::string& key, const std::string& value, bool& report); // 0 or the error

    std::string path;
    std::string group;
    std::string lastWriteError;
};

// The settings writes of one step (a command, a start-up step, a dialog's write-back) while an
// object lives: each file they touch is locked at its first write (a lock held elsewhere is
// waited for 2 s, once), changed in memory, where reads see the changes, and replaced once,
// atomically, when the burst ends. A failure is reported once per file and burst, and every
// later write of the burst to that file fails with it. Bursts nest: an inner one ends by
// replacing what was written so far, so that a step the user sees (a dialog's OK) is on disk,
// and the lock is kept until the outermost ends. One thread's bursts at a time.
class ConfigBurst {
public:
    ConfigBurst();
    ~ConfigBurst();
    ConfigBurst(const ConfigBurst&) = delete;
    ConfigBurst& operator=(const ConfigBurst&) = delete;
};

// Called on every failed settings write of any Config object with the file's path and the
// reason; the application reports it. Empty function: no report.
void SetConfigWriteFailureHandler(
    std::function<void(const std::string& path, const std::string& reason)> handler);

// The platform's text-to-integer conversion: leading blanks, an optional sign, then digits;
// anything else ends the number, and text without digits is 0.
long TextToLong(const std::string& text);
