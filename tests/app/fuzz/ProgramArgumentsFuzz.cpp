// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the program's command line as arbitrary words (the input split at NUL
// bytes). The settings file is a word that was given, a language code has at most five digits,
// only "--help" and "--version" ask for information, and only a word that starts with "-" is
// refused.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"Tarvolin"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    const int argc = static_cast<int>(argv.size());

    const MainArguments main = ScanMainArguments(argc, argv.data());
    bool given = main.settingsFile.empty();
    for (std::size_t i = 1; i < words.size(); ++i)
        given = given || words[i] == main.settingsFile;
    if (!given)
        __builtin_trap();

    const FrameworkArguments framework = ScanFrameworkArguments(argc, argv.data());
    if (framework.languageCode < 0 || framework.languageCode > 99999)
        __builtin_trap();

    const CommandLineCheck check = CheckCommandLine(argc, argv.data());
    bool asked = false;
    bool dash = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        asked = asked || words[i] == "--help" || words[i] == "--version";
        dash = dash || (!words[i].empty() && words[i][0] == '-');
    }
    if ((check.request == InformationRequest::Help ||
         check.request == InformationRequest::Version) &&
        !asked)
        __builtin_trap();
    if (check.request == InformationRequest::Invalid && !dash)
        __builtin_trap();
    return 0;
}
