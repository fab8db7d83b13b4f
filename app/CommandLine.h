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
