// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program keeps its settings file when the command line names none. Beside the program
// when it may write there and the tree is a portable one (the staged tree, a copy of its own);
// otherwise in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), under a folder
// of the program's name, first filled with a copy of the administrator's defaults: the file
// beside the program when one is there, else the first of $XDG_CONFIG_DIRS (default /etc/xdg)
// and the installed seed that holds one.

#include <string>
#include <vector>

struct SettingsEnvironment {
    std::string xdgConfigHome; // ignored unless absolute, as the XDG rules ask
    std::string home;
    // Folders that may hold <folderName>/<file name> as the administrator's defaults, best first.
    std::vector<std::string> configDirs;
    // Further seed files, after those of configDirs (the one installed with the program).
    std::vector<std::string> seedFiles;
    // An installed program's folder is never the settings' place, even for root, who may write it.
    bool installedTree = false;

    // From the process's environment, for the program in programFolder.
    static SettingsEnvironment FromProcess(const std::string& programFolder);
};

// A folder of the path to the settings file that could not be made.
struct SettingsFolderFailure {
    std::string folder;
    std::string reason;
};

// The settings file to use instead of besideProgram (a path like <program folder>/Tarvolin.ini),
// with folderName the name of the program's folder in the configuration folder. Makes that folder
// and the copy when they are needed; a folder that cannot be made is told in failure, when given
// (the first write then fails too). Without a configuration folder (no HOME), besideProgram.
std::string ChooseSettingsFile(const std::string& besideProgram, const SettingsEnvironment& env,
                               const std::string& folderName,
                               SettingsFolderFailure* failure = nullptr);
