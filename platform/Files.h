#pragma once
// File-name helpers for files that are named with either case of their extension.

#include <string>

// The path as it exists on disk when only the case of its extension differs ("TRVL49.LNG" for
// "TRVL49.lng"); the path unchanged when it exists as given or no variant exists.
std::string ResolveExtensionCase(const std::string& path);
bool FileExistsIgnoringExtensionCase(const std::string& path);
// The real path of the running program file (symbolic links resolved), from its first
// command-line word; through the kernel when that word is a bare name or names no file.
std::string ProgramFilePath(const char* argv0);
