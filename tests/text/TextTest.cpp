#include "text/Text.h"
#include "platform/Responder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TextFiles : public testing::Test {
protected:
    void SetUp() override { Text::FreeResources(); }
    void TearDown() override { Text::FreeResources(); }

    // Writes the content to a fresh file and loads it; returns the file's path.
    std::string Load(const std::string& content, const std::string& name = "T1.lng") {
        std::string path = dir.File(name);
        WriteFile(path, content);
        Text::LoadText(path);
        return path;
    }

    std::vector<std::string> Entries(const std::string& group) {
        std::vector<std::string> entries;
        unsigned nr = Text::GetGroupNr(group);
        for (unsigned long i = 0; i < Text::GetEntryCount(nr); ++i)
            entries.push_back(Text::GetText(nr, i));
        return entries;
    }

    TempDir dir;
    ScriptedResponder responder;
};

struct ParseCase {
    const char* name;
    const char* content;
    const char* group;
    std::vector<std::string> entries;
};

class ParseCases : public TextFiles, public testing::WithParamInterface<ParseCase> {};

TEST_P(ParseCases, GivesTheEntriesOfTheGroup) {
    Load(GetParam().content);
    EXPECT_EQ(Entries(GetParam().group), GetParam().entries);
    EXPECT_TRUE(responder.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Format, ParseCases,
    testing::Values(
        ParseCase{"Group",
                  "{Setup}\r\n[Separator]\r\n[Label [text]]\r\n",
                  "Setup",
                  {"Separator", "Label [text]"}},
        ParseCase{"EntryLines",
                  "{G}\r\n[Value [%]]\r\n[]\r\n  [abc]  a remark\r\n[[abc]\r\nfree text\r\n",
                  "G",
                  {"Value [%]", "", "abc", "abc"}},
        ParseCase{"LoneCrLfAndNul",
                  "{G}\r[a]\n[b]\r[c]\0"
                  "[d]",
                  "G",
                  {"a", "b", "c"}},
        ParseCase{"LastLineWithoutLineEnd", "{G}\r\n[a]\r\n[last]", "G", {"a", "last"}},
        ParseCase{"BlanksInName", "{ Setup }\r\n[x]\r\n", " Setup ", {"x"}},
        ParseCase{"CommentOnOwnLine", "{G}\r\n[a]\r\n// remark [no]\r\n[b]\r\n", "G", {"a", "b"}},
        ParseCase{"CommentBehindName", "{G} // the group\r\n[a]\r\n", "G", {"a"}},
        ParseCase{"CommentBehindEntryMergesLines", "{G}\r\n[a] // x\r\n[b]\r\n", "G", {"a] /\n[b"}},
        ParseCase{
            "SlashStarSlashStaysOpen", "{G}\r\n/* x /*/ [no]\r\n*/\r\n[yes]\r\n", "G", {"yes"}},
        ParseCase{"EmptyBlockComment", "{G}\r\n/**/[a]\r\n", "G", {"a"}},
        ParseCase{"BlockCommentKeepsItsEnds", "{G}\r\n[a/* hidden */b]\r\n", "G", {"a//b"}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST_F(TextFiles, GroupNameWithBlanksIsNotFoundWithoutThem) {
    Load("{ Setup }\r\n[x]\r\n");
    EXPECT_EQ(Text::GetGroupNr("Setup"), Text::NoGroup);
    EXPECT_EQ(TextSegment("Setup")[0], "");
}

TEST_F(TextFiles, NameOfEightyCharactersIsAcceptedEightyOneIsReported) {
    const std::string name80(80, 'n');
    Load("{" + name80 + "}\r\n[ok]\r\n");
    EXPECT_EQ(TextSegment(name80)[0], "ok");
    EXPECT_TRUE(responder.Boxes().empty());

    Text::FreeResources();
    std::string path = Load("{" + name80 + "x}\r\n[lost]\r\n");
    ASSERT_EQ(responder.Boxes().size(), 1u);
    const BoxRecord& box = responder.Boxes()[0];
    EXPECT_EQ(box.style, WB_YES_NO);
    EXPECT_EQ(box.parent, nullptr);
    EXPECT_EQ(box.title, "error in text file '" + path + "'");
    EXPECT_EQ(box.text, "missing '}' in text group " + name80 + "\n\ncontinue?");
    EXPECT_EQ(Text::GetGroupCount(), 0u); // the faulty file contributes nothing
}

TEST_F(TextFiles, EntryWithoutBracketIsReportedAtEveryLineEndUntilOneIsRead) {
    Load("{G}\r\n[abc\r\n\r\nxyz\r\n[def]\r\n[ghi]\r\n");
    ASSERT_EQ(responder.Boxes().size(), 3u);
    EXPECT_EQ(responder.Boxes()[0].text, "missing ']' in text group G\n\ncontinue?");
    EXPECT_EQ(Text::GetGroupNr("G"), Text::NoGroup);
}

TEST_F(TextFiles, AnswerNoStopsCheckingTheFile) {
    responder.QueueAnswer(RET_NO);
    Load("{G}\r\n[abc\r\n\r\nxyz\r\n");
    EXPECT_EQ(responder.Boxes().size(), 1u);
}

TEST_F(TextFiles, FaultyFileLeavesOtherFilesIntact) {
    Load("{First}\r\n[one]\r\n", "A1.lng");
    Load("{Broken}\r\n[two\r\n", "B1.lng");
    Load("{Third}\r\n[three]\r\n", "C1.lng");
    EXPECT_EQ(Entries("First"), std::vector<std::string>{"one"});
    EXPECT_EQ(Text::GetGroupNr("Broken"), Text::NoGroup);
    EXPECT_EQ(Entries("Third"), std::vector<std::string>{"three"});
    EXPECT_EQ(Text::GetGroupCount(), 2u);
}

TEST_F(TextFiles, EntriesBeforeTheFirstGroupExtendThePreviousFile) {
    Load("{Last}\r\n[a]\r\n", "A1.lng");
    Load("[b]\r\n{Next}\r\n[c]\r\n", "B1.lng");
    EXPECT_EQ(Entries("Last"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Entries("Next"), std::vector<std::string>{"c"});
}

TEST_F(TextFiles, IndexPastTheGroupReadsOnIntoTheNextGroup) {
    Load("{A}\r\n[a0]\r\n[a1]\r\n{B}\r\n[b0]\r\n");
    unsigned a = Text::GetGroupNr("A");
    EXPECT_EQ(Text::GetEntryCount(a), 2u);
    EXPECT_EQ(Text::GetText(a, 2), "b0");
    EXPECT_EQ(Text::GetText(a, 3), "");
    unsigned b = Text::GetGroupNr("B");
    EXPECT_EQ(Text::GetText(b, static_cast<unsigned long>(-1)), ""); // a code of -1
    EXPECT_EQ(TextSegment("B")[static_cast<unsigned long>(-2)], "");
    EXPECT_EQ(Text::GetEntryCount(Text::GetGroupCount()), 0u);
    EXPECT_EQ(Text::GetText(Text::GetGroupCount(), 0), "");
}

TEST_F(TextFiles, TwoHundredGroupsLoadTheNextOneIsReported) {
    std::string content;
    for (int g = 0; g < 200; ++g)
        content += "{G" + std::to_string(g) + "}\r\n[" + std::to_string(g) + "]\r\n";
    Load(content);
    EXPECT_TRUE(responder.Boxes().empty());
    EXPECT_EQ(Text::GetGroupCount(), 200u);

    Load("{G200}\r\n[extra]\r\n", "More1.lng");
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text, "more then 200 text groups");
    EXPECT_EQ(responder.Boxes()[0].style, WB_OK);
    // Not registered: its entry extends the last registered group, and the file still loads.
    EXPECT_EQ(Text::GetGroupNr("G200"), Text::NoGroup);
    EXPECT_EQ(Entries("G199"), (std::vector<std::string>{"199", "extra"}));
}

TEST_F(TextFiles, MessagesAreGermanOnlyForCode49) {
    struct Case {
        int code;
        const char* titleStart;
        const char* text;
    };
    for (const Case& c : {Case{49, "Fehler in Textdatei '",
                               "Es ist nicht m\xF6glich die Textdatei zu \xF6"
                               "ffnen"},
                          Case{1, "error in text file '", "unable to open text file"},
                          Case{41, "error in text file '", "unable to open text file"},
                          Case{44, "error in text file '", "unable to open text file"}}) {
        responder.ClearBoxes();
        Text::LoadText(dir.File("Missing"), c.code);
        ASSERT_EQ(responder.Boxes().size(), 1u) << c.code;
        EXPECT_EQ(responder.Boxes()[0].title,
                  c.titleStart + dir.File("Missing") + std::to_string(c.code) + ".lng'");
        EXPECT_EQ(responder.Boxes()[0].text, c.text);
    }
}

TEST_F(TextFiles, ExtensionCaseDoesNotMatter) {
    WriteFile(dir.File("Device49.LNG"), "{TRXDeviceTexte}\r\n[Ger\xE4t]\r\n");
    Text::LoadText(dir.File("Device"), 49);
    EXPECT_EQ(TextSegment("TRXDeviceTexte")[0], "Ger\xE4t");
    EXPECT_EQ(Text::GetCountryCode(), 49u);
}

TEST_F(TextFiles, SegmentBeforeLoadingAndAfterFreeingIsEmpty) {
    TextSegment early("G");
    Load("{G}\r\n[a]\r\n");
    EXPECT_EQ(early[0], "");
    EXPECT_EQ(TextSegment("G")[0], "a");
    Text::FreeResources();
    EXPECT_EQ(TextSegment("G")[0], "");
    EXPECT_EQ(Text::GetCountryCode(), 1u);
}

} // namespace
