// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's English text files as they were when it was built: the texts it falls back to
// when an English file is missing or cannot be used, and the measure of what a file of the same
// base name must hold (every entry the program reads from each of its groups).

#include <cstddef>
#include <span>
#include <string_view>

struct BuiltinTextFile {
    const char* baseName; // "TRVL" for TRVL1.lng
    const unsigned char* bytes;
    std::size_t size;

    std::string_view Content() const { return {reinterpret_cast<const char*>(bytes), size}; }
};

// Generated from lng/ at build time.
std::span<const BuiltinTextFile> BuiltinTextFiles();

// The built-in file of a base name (without folder, code or extension); null when there is none.
const BuiltinTextFile* FindBuiltinTextFile(std::string_view baseName);
