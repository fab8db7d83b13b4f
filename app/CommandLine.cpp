// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// Reads the program's words in separate passes over argc and argv that share no state.
// CheckCommandLine decides whether the words are acceptable and is meant to run first, because the
// two scanners report no errors and simply take what they recognise. A new switch therefore has to
// be made known to every pass that would otherwise misread it. Words compared through Upper count
// in either case, the others only exactly as spelled.
std::string Upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Digits only: "49" passes, while "", "-1" and "4 9" do not.
bool IsNumber(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

// With "a.ini -o b.ini" the bare word sets a.ini first and -o then replaces it with b.ini.
MainArguments ScanMainArguments(int argc, const char* const* argv) {
    MainArguments result;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "/E") {
            result.developmentVersion = true;
        } else if (word == "-o") {
            if (i + 1 < argc)
                result.settingsFile = argv[++i];
        } else if (word == "--journal") {
            if (i + 1 < argc)
                result.journalFile = argv[++i];
        } else if (Upper(word) == "-S") {
            // the framework's switch, never a settings file
        } else if (Upper(word) == "-LNG") {
            // The code is stepped over so that the 49 of "-LNG 49" does not end up as the settings
            // file. A following word that is no number stays and is looked at in its own turn.
            if (i + 1 < argc && IsNumber(argv[i + 1]))
                ++i;
        } else {
            // Unknown options would land here as well, which is why CheckCommandLine has to turn
            // them away beforehand.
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
            // Five digits are at most 99999, which fits an int, so atoi cannot overflow. A longer
            // number gives 0, the same as no -LNG at all.
            result.languageCode = digits.size() <= 5 ? std::atoi(digits.c_str()) : 0;
        }
    }
    return result;
}

CommandLineCheck CheckCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const std::string upper = Upper(word);
        if (word == "--help")
            return {InformationRequest::Help, ""};
        if (word == "--version")
            return {InformationRequest::Version, ""};
        if (word == "-o") {
            // Stepping over the name lets "-o -x.ini" pass, while "-x.ini" alone is reported as an
            // unknown option.
            ++i; // the settings file, whatever its name
        } else if (word == "--journal") {
            if (i + 1 >= argc)
                return {InformationRequest::Invalid, "--journal needs the name of a file"};
            ++i;
        } else if (upper == "-LNG") {
            if (i + 1 < argc && IsNumber(argv[i + 1]))
                ++i;
        } else if (upper != "-S" && !word.empty() && word[0] == '-') {
            return {InformationRequest::Invalid, "unknown option " + word};
        }
    }
    // The default result means None with no problem text, so the program may start.
    return {};
}

// The text is kept by hand: a switch added to the scanners appears here only when it is written
// in.
std::string UsageText(const std::string& programName) {
    return "usage: " + programName + " [-S] [-LNG CODE] [-o FILE | FILE] [--journal FILE] [/E]\n" +
           "       " + programName +
           " --help | --version\n"
           "\n"
           "Types the values of a colour-measuring instrument into the application that has\n"
           "the keyboard focus.\n"
           "\n"
           "  -S              start without the start logo\n"
           "  -LNG CODE       switch to the language of this country code and keep it\n"
           "                  (1 English, 49 German)\n"
           "  -o FILE         keep the settings in FILE (a bare FILE does the same)\n"
           "  --journal FILE  keep the measurement journal in FILE\n"
           "  /E              mark the run as a development version\n"
           "  --help          print this text and exit\n"
           "  --version       print the product name, the version and the licence, and exit\n"
           "\n"
           "Without -o the settings are in Tarvolin.ini beside the program when that can be\n"
           "written, else in $XDG_CONFIG_HOME/tarvolin/Tarvolin.ini (~/.config/tarvolin/...).\n"
           "A settings file whose name starts with - is given as -o FILE or ./FILE.\n";
}
