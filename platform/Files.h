// SPDX-License-Identifier: GPL-3.0-or-later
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

// Where the program's data lies. A portable tree (the staged one, a copy anywhere) keeps LNG/ and
// DOC/ beside the program's folder and the pictures in it; an installed one keeps them in the
// share folder of its prefix (found relative to the program, so that any prefix works).
bool IsPortableTree(const std::string& programFolder);
// The folder that holds LNG/ and DOC/: the parent of the program folder in a portable tree, else
// the installed share folder.
std::string DataFolder(const std::string& programFolder);
// The folder that holds the pictures: the program folder in a portable tree, else the installed
// share folder's "bitmaps".
std::string PictureFolder(const std::string& programFolder);
// The administrator's defaults for a new user's settings file as installed with the program
// (<sysconfdir>/xdg/<fileName's folder>), relative to the program folder; empty in a build
// that is not installed.
std::string InstalledSettingsSeed(const std::string& programFolder);
