#pragma once
// File-name helpers for files that are named with either case of their extension.

#include <string>

// The path as it exists on disk when only the case of its extension differs ("TRVL49.LNG" for
// "TRVL49.lng"); the path unchanged when it exists as given or no variant exists.
std::string ResolveExtensionCase(const std::string& path);
bool FileExistsIgnoringExtensionCase(const std::string& path);
// The absolute path of the running program, from its first command-line word.
std::string ProgramFilePath(const char* argv0);
