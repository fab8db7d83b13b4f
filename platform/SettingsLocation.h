#pragma once
// Where the program keeps its settings file when the command line names none. Beside the program
// when it may write there (the portable tree); otherwise in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), under a folder of the program's name, first filled with a
// copy of the file beside the program when one is there.

#include <string>

struct SettingsEnvironment {
    std::string xdgConfigHome; // ignored unless absolute, as the XDG rules ask
    std::string home;

    static SettingsEnvironment FromProcess();
};

// The settings file to use instead of besideProgram (a path like <program folder>/Tarvolin.ini),
// with folderName the name of the program's folder in the configuration folder. Makes that folder
// and the copy when they are needed; when that fails, the first write fails and says why.
// Without a configuration folder (no HOME), besideProgram.
std::string ChooseSettingsFile(const std::string& besideProgram, const SettingsEnvironment& env,
                               const std::string& folderName);
// True when the settings file beside the program may be written: the program runs as a portable
// tree (the staged one, a copy in the user's folder) rather than as an installed program.
bool IsPortableTree(const std::string& besideProgram);
