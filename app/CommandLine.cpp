#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool IsNumber(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

MainArguments ScanMainArguments(int argc, const char* const* argv) {
    MainArguments result;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "/E") {
            result.developmentVersion = true;
        } else if (word == "-o") {
            if (i + 1 < argc)
                result.settingsFile = argv[++i];
        } else if (Upper(word) == "-S") {
            // the framework's switch, never a settings file
        } else if (Upper(word) == "-LNG") {
            if (i + 1 < argc && IsNumber(argv[i + 1]))
                ++i;
        } else {
            result.settingsFile = word;
        }
    }
    return result;
}

FrameworkArguments ScanFrameworkArguments(int argc, const char* const* argv) {
    FrameworkArguments result;
    for (int i = 0; i < argc; ++i) {
        const std::string word = Upper(argv[i]);
        if (word == "-S") {
            result.noLogo = true;
        } else if (word == "-LNG" && i + 1 < argc && IsNumber(argv[i + 1])) {
            // An absurdly long number is no country code.
            std::string digits = argv[++i];
            result.languageCode = digits.size() <= 5 ? std::atoi(digits.c_str()) : 0;
        }
    }
    return result;
}

InformationRequest ScanInformationRequest(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-o")
            ++i; // the settings file, whatever its name
        else if (word == "--help")
            return InformationRequest::Help;
        else if (word == "--version")
            return InformationRequest::Version;
    }
    return InformationRequest::None;
}

std::string UsageText(const std::string& programName) {
    return "usage: " + programName + " [-S] [-LNG CODE] [-o FILE | FILE] [/E]\n" + "       " +
           programName +
           " --help | --version\n"
           "\n"
           "Types the values of a colour-measuring instrument into the application that has\n"
           "the keyboard focus.\n"
           "\n"
           "  -S          start without the start logo\n"
           "  -LNG CODE   switch to the language of this country code and keep it\n"
           "              (1 English, 49 German)\n"
           "  -o FILE     keep the settings in FILE (a bare FILE does the same)\n"
           "  /E          mark the run as a development version\n"
           "  --help      print this text and exit\n"
           "  --version   print the product name and version and exit\n"
           "\n"
           "Without -o the settings are in Tarvolin.ini beside the program when that can be\n"
           "written, else in $XDG_CONFIG_HOME/tarvolin/Tarvolin.ini (~/.config/tarvolin/...).\n";
}
