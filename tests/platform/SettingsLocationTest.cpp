// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsLocation.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks which settings file a program ends up with: the one beside it, or one in the user's
// configuration folder, filled from an existing file if the user has none yet. Each test builds a
// temporary folder tree, passes the environment as plain values to ChooseSettingsFile, then
// inspects the returned path and what lies there. Where the program's folder is made read-only,
// its permissions are given back at the end.
constexpr fs::perms ReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;
// Taking the write permission from a file does not protect it from removal; that depends on its
// folder. The two constants are therefore applied separately.
constexpr fs::perms ReadOnlyFile =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// One situation and its expected outcome. The optional texts keep a missing file apart from an
// empty one, both in the setup and in the result.
struct Case {
    const char* name;
    bool folderWritable;
    std::optional<std::string> besideContent; // none: no file beside the program
    bool fileWritable;
    const char* xdg;                       // relative to the test folder; "" unset
    std::optional<std::string> ownContent; // a file already in the configuration folder
    const char* expected;                  // "beside", or relative to the test folder
    std::optional<std::string> expectedContent;
};

// The file beside the program is chosen only if both the folder and an existing file can be
// written. Otherwise the choice moves to the user's folder and takes the content along: in the
// third case the folder is writable but the file is not, so its [Ports] entry must turn up under
// home/.config.
TEST(SettingsLocation, BesideWhenWritableElseTheUsersConfigurationFolder) {
    const std::vector<Case> cases = {
        {"writable folder, no file", true, {}, true, "", {}, "beside", {}},
        {"writable folder and file",
         true,
         "[Settings]\nlanguage=1\n",
         true,
         "",
         {},
         "beside",
         "[Settings]\nlanguage=1\n"},
        {"read-only file in a writable folder",
         true,
         "[Ports]\nCOM1=/dev/ttyUSB0\n",
         false,
         "",
         {},
         "home/.config/tarvolin/Tarvolin.ini",
         "[Ports]\nCOM1=/dev/ttyUSB0\n"},
        {"read-only folder, no file",
         false,
         {},
         true,
         "",
         {},
         "home/.config/tarvolin/Tarvolin.ini",
         {}},
        {"read-only folder with a file",
         false,
         "[Settings]\nlanguage=1\n",
         true,
         "",
         {},
         "home/.config/tarvolin/Tarvolin.ini",
         "[Settings]\nlanguage=1\n"},
        {"XDG_CONFIG_HOME set",
         false,
         "[Settings]\nlanguage=1\n",
         false,
         "xdg",
         {},
         "xdg/tarvolin/Tarvolin.ini",
         "[Settings]\nlanguage=1\n"},
        {"XDG_CONFIG_HOME relative: ignored",
         false,
         {},
         true,
         "relative",
         {},
         "home/.config/tarvolin/Tarvolin.ini",
         {}},
        {"the user's file is never replaced by the copy", false, "[Settings]\nlanguage=1\n", false,
         "", "[Settings]\nlanguage=0\n", "home/.config/tarvolin/Tarvolin.ini",
         "[Settings]\nlanguage=0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string bin = dir.File("bin");
        const std::string beside = bin + "/Tarvolin.ini";
        fs::create_directories(bin);
        if (c.besideContent) {
            WriteFile(beside, *c.besideContent);
            // The order matters: the file is written before it becomes read-only, and the folder
            // is closed last, because no file could be created in it afterwards.
            if (!c.fileWritable)
                fs::permissions(beside, ReadOnlyFile);
        }
        if (!c.folderWritable)
            fs::permissions(bin, ReadOnlyFolder);
        // Three forms of the variable: "relative" becomes a path without a leading slash, another
        // non-empty text becomes an absolute path in the test folder, and "" stays empty, which
        // stands for unset.
        const std::string xdg = std::string(c.xdg) == "relative" ? "relative/xdg"
                                : *c.xdg                         ? dir.File(c.xdg)
                                                                 : "";
        // Repeats the rule under test to find where the user's file would lie: an empty or
        // relative path is passed over in favour of home/.config. It is used only to place a file
        // there beforehand.
        const std::string own = (xdg.empty() || xdg[0] != '/' ? dir.File("home/.config") : xdg) +
                                "/tarvolin/Tarvolin.ini";
        // With a file of the user's own in place, the copy from beside the program must not
        // happen: language=0 has to survive although the other file says language=1.
        if (c.ownContent) {
            fs::create_directories(fs::path(own).parent_path());
            WriteFile(own, *c.ownContent);
        }

        // The values are the configuration path, the home folder, no administrator's folders, no
        // seed files, and false for a program that is not installed.
        const std::string chosen =
            ChooseSettingsFile(beside, {xdg, dir.File("home"), {}, {}, false}, "tarvolin");

        const std::string expected =
            std::string(c.expected) == "beside" ? beside : dir.File(c.expected);
        EXPECT_EQ(chosen, expected);
        // Without content to take over, only the path is chosen; the file itself must not exist
        // yet.
        if (c.expectedContent)
            EXPECT_EQ(ReadFile(chosen), *c.expectedContent);
        else
            EXPECT_FALSE(fs::exists(chosen));
        EXPECT_TRUE(fs::is_directory(fs::path(chosen).parent_path())); // the first write makes it
        if (chosen != beside && fs::exists(chosen)) {
            // The user's copy can be written even where the one beside the program could not.
            EXPECT_NE(fs::status(chosen).permissions() & fs::perms::owner_write, fs::perms::none);
        }
        // Removing a file needs write permission on its folder, so the folder is opened again
        // before the temporary tree is cleaned up.
        fs::permissions(bin, fs::perms::owner_all);
    }
}

TEST(SettingsLocation, WithoutAnyConfigurationFolderStaysBeside) {
    TempDir dir;
    fs::create_directories(dir.File("bin"));
    fs::permissions(dir.File("bin"), ReadOnlyFolder);
    const std::string beside = dir.File("bin/Tarvolin.ini");
    // With neither a configuration path nor a home folder there is nowhere else to go, so the path
    // beside the program is returned even though its folder is read-only.
    EXPECT_EQ(ChooseSettingsFile(beside, {"", "", {}, {}, false}, "tarvolin"), beside);
    fs::permissions(dir.File("bin"), fs::perms::owner_all);
}

// An installed program: the administrator's file in the first configuration folder that has one
// seeds a new user's file, and the program's own folder is never chosen, even where it could be
// written (root's case).
TEST(SettingsLocation, AnInstalledProgramSeedsFromTheAdministratorsFile) {
    struct SeedCase {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files; // relative path, content
        const char* expectedContent;                            // nullptr: no file made
    };
    // The sources are tried in order: etc1, etc2, then the seed file. The first case has a file in
    // both folders and expects "one"; the last has none at all and expects a path without a file.
    const std::vector<SeedCase> cases = {
        {"first configuration folder wins",
         {{"etc1/tarvolin/Tarvolin.ini", "one"}, {"etc2/tarvolin/Tarvolin.ini", "two"}},
         "one"},
        {"a later folder when the first has none", {{"etc2/tarvolin/Tarvolin.ini", "two"}}, "two"},
        {"the installed seed after the folders", {{"seed.ini", "seed"}}, "seed"},
        {"nothing to copy", {}, nullptr},
    };
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir.File("bin"));
        for (const auto& [path, content] : c.files) {
            fs::create_directories(fs::path(dir.File(path)).parent_path());
            WriteFile(dir.File(path), content);
            // The source is read-only, so a copy that kept its permissions would leave the user
            // with a file that cannot be saved. The owner_write check below covers this.
            fs::permissions(dir.File(path), ReadOnlyFile);
        }
        // True marks the program as installed. Its bin folder stays writable here, so the choice
        // of the home folder follows from this flag and not from permissions.
        SettingsEnvironment env{"",
                                dir.File("home"),
                                {dir.File("etc1"), dir.File("etc2")},
                                {dir.File("seed.ini")},
                                true};
        const std::string chosen =
            ChooseSettingsFile(dir.File("bin/Tarvolin.ini"), env, "tarvolin");
        EXPECT_EQ(chosen, dir.File("home/.config/tarvolin/Tarvolin.ini"));
        if (c.expectedContent) {
            EXPECT_EQ(ReadFile(chosen), c.expectedContent);
            EXPECT_NE(fs::status(chosen).permissions() & fs::perms::owner_write, fs::perms::none);
        } else {
            EXPECT_FALSE(fs::exists(chosen));
        }
    }
}

// A folder on the way that cannot be made is named with the system's reason, not left to the
// first write's "No such file or directory".
TEST(SettingsLocation, AFolderThatCannotBeMadeIsNamedWithItsReason) {
    TempDir dir;
    fs::create_directories(dir.File("bin"));
    // A plain file stands where the home folder is expected, so no folder can be created below it.
    WriteFile(dir.File("home"), "a file where the home folder should be");
    SettingsEnvironment env{"", dir.File("home"), {}, {}, true};
    SettingsFolderFailure failure;
    const std::string chosen =
        ChooseSettingsFile(dir.File("bin/Tarvolin.ini"), env, "tarvolin", &failure);
    // The path is still returned despite the failure; the details are delivered through the
    // optional last argument.
    EXPECT_EQ(chosen, dir.File("home/.config/tarvolin/Tarvolin.ini"));
    // The folder named is the first one that could not be made: home exists, though as a file, so
    // .config is where it stops, not the deeper tarvolin folder.
    EXPECT_EQ(failure.folder, dir.File("home/.config"));
    EXPECT_EQ(failure.reason, "Not a directory");
}

} // namespace
