// libFuzzer target: the program's command line as arbitrary words (the input split at NUL
// bytes). The settings file is a word that was given, a language code has at most five digits,
// and only "--help" and "--version" ask for information.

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

    const InformationRequest request = ScanInformationRequest(argc, argv.data());
    bool asked = false;
    for (std::size_t i = 1; i < words.size(); ++i)
        asked = asked || words[i] == "--help" || words[i] == "--version";
    if (request != InformationRequest::None && !asked)
        __builtin_trap();
    return 0;
}
