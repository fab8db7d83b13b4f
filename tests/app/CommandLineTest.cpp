// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs made-up command lines through the two scanners, the checker and the usage text. Both
// scanners get the same words, and each row states what the pair must report together, so a word
// one of them takes must not mislead the other. The checker is tested apart, since it decides
// whether the program starts at all.
struct Case {
    std::vector<const char*> words; // after the program file
    bool developmentVersion;
    std::string settingsFile;
    bool noLogo;
    int languageCode;
};

TEST(CommandLine, Table) {
    // Order and case matter here. The last free word wins, so a.ini b.ini gives b.ini. -LNG takes
    // the next word only if it is a number: 49 is consumed, while de is left over and becomes the
    // settings file. /E is case-sensitive, so /e is just another file name, whereas -S and -LNG
    // work in lower case too.
    const std::vector<Case> cases = {
        {{}, false, "", false, 0},
        {{"-S"}, false, "", true, 0},
        {{"-s"}, false, "", true, 0},
        {{"/E"}, true, "", false, 0},
        {{"/e"}, false, "/e", false, 0},
        {{"-o", "/tmp/a.ini"}, false, "/tmp/a.ini", false, 0},
        {{"/tmp/a.ini"}, false, "/tmp/a.ini", false, 0},
        {{"a.ini", "b.ini"}, false, "b.ini", false, 0},
        {{"-o"}, false, "", false, 0},
        {{"-LNG", "49"}, false, "", false, 49},
        {{"-lng", "81", "x.ini"}, false, "x.ini", false, 81},
        {{"-LNG", "0"}, false, "", false, 0},
        {{"-LNG", "de"}, false, "de", false, 0},
        {{"-S", "-o", "t.ini", "/E", "-LNG", "49"}, true, "t.ini", true, 49},
    };
    for (const Case& c : cases) {
        // Word 0 is the program file, which must not turn up as a settings file; the row's words
        // follow it.
        std::vector<const char*> argv{"/opt/t/bin/Tarvolin"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        const int argc = static_cast<int>(argv.size());
        MainArguments main = ScanMainArguments(argc, argv.data());
        FrameworkArguments framework = ScanFrameworkArguments(argc, argv.data());
        std::string line;
        // The joined words identify the failing row, as the loop itself gives no hint of it.
        for (const char* w : c.words)
            line += std::string(w) + " ";
        EXPECT_EQ(main.developmentVersion, c.developmentVersion) << line;
        EXPECT_EQ(main.settingsFile, c.settingsFile) << line;
        EXPECT_EQ(framework.noLogo, c.noLogo) << line;
        EXPECT_EQ(framework.languageCode, c.languageCode) << line;
    }
}

TEST(CommandLine, JournalFileIsTakenAndNeverTheSettingsFile) {
    // --journal takes the word after it, so only s.ini remains as a free word.
    const std::vector<const char*> argv{"Tarvolin", "--journal", "/tmp/j.db", "s.ini"};
    const MainArguments main = ScanMainArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(main.journalFile, "/tmp/j.db");
    EXPECT_EQ(main.settingsFile, "s.ini");
}

// Help, version and wrong words are answered before the toolkit starts, the first one given
// winning; anything else starts the program.
TEST(CommandLine, CheckAnswersHelpVersionAndWrongWordsInOrder) {
    struct Request {
        std::vector<const char*> words;
        InformationRequest expected;
        // Empty unless the request is Invalid.
        std::string problem;
    };
    // A word consumed by -o or --journal is not judged, even if it looks like an option, so -o
    // --help starts the program. The scan stops at the first answer: --bogus --help is Invalid,
    // --help --bogus is Help. The long options are case-sensitive.
    const std::vector<Request> cases = {
        {{}, InformationRequest::None, ""},
        {{"-S", "-s", "-LNG", "49", "-lng", "1", "/E", "-o", "a.ini", "b.ini"},
         InformationRequest::None,
         ""},
        {{"--journal", "j.db"}, InformationRequest::None, ""},
        {{"--help"}, InformationRequest::Help, ""},
        {{"-S", "--version"}, InformationRequest::Version, ""},
        {{"--version", "--help"}, InformationRequest::Version, ""},
        {{"-o", "--help"}, InformationRequest::None, ""}, // a settings file of that name
        {{"-o", "-x.ini"}, InformationRequest::None, ""},
        {{"--journal", "-j"}, InformationRequest::None, ""},
        {{"-h"}, InformationRequest::Invalid, "unknown option -h"},
        {{"--bogus", "--help"}, InformationRequest::Invalid, "unknown option --bogus"},
        {{"--help", "--bogus"}, InformationRequest::Help, ""},
        {{"-help"}, InformationRequest::Invalid, "unknown option -help"},
        {{"--HELP"}, InformationRequest::Invalid, "unknown option --HELP"},
        {{"-"}, InformationRequest::Invalid, "unknown option -"},
        // "-LNG" takes only a number; the word after it is judged on its own.
        {{"-LNG", "-5"}, InformationRequest::Invalid, "unknown option -5"},
        {{"--journal"}, InformationRequest::Invalid, "--journal needs the name of a file"},
    };
    for (const Request& c : cases) {
        std::vector<const char*> argv{"tarvolin"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        const CommandLineCheck check = CheckCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string line = c.words.empty() ? "" : c.words[0];
        EXPECT_EQ(check.request, c.expected) << line;
        // Compared for valid rows too, so a leftover problem text would show.
        EXPECT_EQ(check.problem, c.problem) << line;
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    // Options with a value are searched together with their placeholder, so the usage must show
    // that a value follows.
    const std::string usage = UsageText("tarvolin");
    for (const char* option :
         {"-S", "-LNG CODE", "-o FILE", "--journal FILE", "/E", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

} // namespace
