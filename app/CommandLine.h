#pragma once
// The program's command line: the words after the program file.

#include <string>

struct MainArguments {
    bool developmentVersion = false; // "/E"
    std::string settingsFile;        // "-o FILE" or a bare word; the last one wins
};

struct FrameworkArguments {
    bool noLogo = false;  // "-S"
    int languageCode = 0; // "-LNG CODE"; 0 when not given
};

MainArguments ScanMainArguments(int argc, const char* const* argv);
FrameworkArguments ScanFrameworkArguments(int argc, const char* const* argv);

// "--help" and "--version" answer on standard output and end the program before anything starts.
enum class InformationRequest { None, Help, Version };

InformationRequest ScanInformationRequest(int argc, const char* const* argv);
// The command line of the program, for "--help"; programName as the user typed it.
std::string UsageText(const std::string& programName);
