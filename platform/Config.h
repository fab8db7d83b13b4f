#pragma once
// INI settings file. Groups and keys are 8-bit texts compared without regard to case; a missing
// file, group or key reads as empty. The layout of the file is kept as written. Every write
// replaces the file atomically, and every read sees what another Config object on the same file
// wrote before.

#include <string>

class Config {
public:
    explicit Config(const std::string& path);
    ~Config();

    void SetGroup(const std::string& group) { this->group = group; }
    const std::string& GetGroup() const { return group; }
    std::string ReadKey(const std::string& key) const;
    std::string ReadKey(const std::string& key, const std::string& defaultValue) const;
    // Creates the file, group and key as needed. False when the file could not be written.
    bool WriteKey(const std::string& key, const std::string& value);
    const std::string& GetPathName() const { return path; }

private:
    std::string path;
    std::string group;
};

// The platform's text-to-integer conversion: leading blanks, an optional sign, then digits;
// anything else ends the number, and text without digits is 0.
long TextToLong(const std::string& text);
