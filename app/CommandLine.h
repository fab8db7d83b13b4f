// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line: the words after the program file.

#include <string>

struct MainArguments {
    bool developmentVersion = false; // "/E"
    std::string settingsFile;        // "-o FILE" or a bare word; the last one wins
    std::string journalFile;         // "--journal FILE"; empty when not given
};

struct FrameworkArguments {
    bool noLogo = false;  // "-S"
    int languageCode = 0; // "-LNG CODE"; 0 when not given
};

MainArguments ScanMainArguments(int argc, const char* const* argv);
FrameworkArguments ScanFrameworkArguments(int argc, const char* const* argv);

// Answered before the toolkit starts: "--help" and "--version" on standard output, a word that
// is no option of ours with the usage text on standard error and exit status 2, so that a typo
// never opens the window or becomes a settings file.
enum class InformationRequest { None, Help, Version, Invalid };

struct CommandLineCheck {
    InformationRequest request = InformationRequest::None;
    std::string problem; // with Invalid: what is wrong, naming the word
};

// The first of "--help", "--version" or a wrong word, in the order given.
CommandLineCheck CheckCommandLine(int argc, const char* const* argv);
// The command line of the program, for "--help"; programName as the user typed it.
std::string UsageText(const std::string& programName);
