#include "platform/Config.h"
#include "tests/support/TestSupport.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

TEST(Config, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
    TempDir dir;
    Config config(dir.File("new.ini"));
    config.SetGroup("Settings");
    EXPECT_EQ(config.ReadKey("language"), "");
    EXPECT_EQ(config.ReadKey("language", "7"), "7");
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.ini")));
    EXPECT_TRUE(config.WriteKey("language", "1"));
    EXPECT_EQ(ReadFile(dir.File("new.ini")), "[Settings]\nlanguage=1\n");
}

TEST(Config, ReadThroughOneObjectSeesWriteThroughAnother) {
    TempDir dir;
    Config reader(dir.File("s.ini"));
    reader.SetGroup("Settings");
    EXPECT_EQ(reader.ReadKey("Port"), "");
    for (const char* value : {"2", "3", "10"}) {
        Config writer(dir.File("s.ini"));
        writer.SetGroup("Settings");
        writer.WriteKey("Port", value);
        EXPECT_EQ(reader.ReadKey("Port"), value);
    }
}

TEST(Config, GroupAndKeyNamesIgnoreCaseAndKeepTheirSpelling) {
    TempDir dir;
    WriteFile(dir.File("s.ini"), "[Settings]\r\nDeviceClass=2\r\n");
    Config config(dir.File("s.ini"));
    config.SetGroup("SETTINGS");
    EXPECT_EQ(config.ReadKey("deviceclass"), "2");
    config.WriteKey("DEVICECLASS", "5");
    EXPECT_EQ(ReadFile(dir.File("s.ini")), "[Settings]\r\nDeviceClass=5\r\n");
}

TEST(Config, WriteKeepsTheLayoutAsWritten) {
    TempDir dir;
    const std::string before =
        "; written by hand\r\n[A]\r\nx = 1\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nz=3\r\n";
    WriteFile(dir.File("s.ini"), before);
    Config config(dir.File("s.ini"));
    config.SetGroup("B");
    config.WriteKey("new", "v");
    config.SetGroup("A");
    EXPECT_EQ(config.ReadKey("x"), "1");
    config.SetGroup("D");
    config.WriteKey("w", "4");
    EXPECT_EQ(ReadFile(dir.File("s.ini")),
              "; written by hand\r\n[A]\r\nx = 1\r\n\r\n[B]\r\ny=2\r\nnew=v\r\n\r\n[C]\r\nz=3\r\n"
              "\r\n[D]\r\nw=4\r\n");
}

TEST(Config, GarbageReadsAsEmptyAndDoesNotStopAWrite) {
    TempDir dir;
    WriteFile(dir.File("s.ini"), std::string("\x01\xff[[=\0garbage\n=x\n", 16));
    Config config(dir.File("s.ini"));
    config.SetGroup("Settings");
    EXPECT_EQ(config.ReadKey("language"), "");
    EXPECT_TRUE(config.WriteKey("language", "0"));
    EXPECT_EQ(config.ReadKey("language"), "0");
}

TEST(Config, WriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFile(path, "[G]\nk=old\n");
    struct stat before {};
    ::stat(path.c_str(), &before);
    Config config(path);
    config.SetGroup("G");
    ASSERT_TRUE(config.WriteKey("k", "new"));
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino); // a new file was renamed into place
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(Config, WriteThatFailsHalfwayLeavesTheFileUntouched) {
    TempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFile(path, "[G]\nk=old\n");
    // A file-size limit makes the write stop halfway, as a full disk would (root included).
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    Config config(path);
    config.SetGroup("G");
    bool written = config.WriteKey("k", "a value longer than the limit");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(path), "[G]\nk=old\n");
    EXPECT_EQ(config.ReadKey("k"), "old");
}

TEST(Config, TextToLongReadsLeadingDigitsOnly) {
    struct Case {
        const char* text;
        long value;
    };
    for (const Case& c : {Case{"", 0}, Case{"12", 12}, Case{" 7", 7}, Case{"-3", -3}, Case{"4x", 4},
                          Case{"x4", 0}, Case{"+9", 9}})
        EXPECT_EQ(TextToLong(c.text), c.value) << c.text;
}

} // namespace
