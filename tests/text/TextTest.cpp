// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Text.h"
#include "platform/Responder.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Checks how language text files are parsed, how faults are reported and which texts take the
// place of a file that cannot be used, and at the end how TextAry copies its contents. Loaded
// texts are global to Text and add up over several loads, so the fixture frees them before and
// after each test. Tests write files into a temporary folder, load them and then compare the
// groups and the message boxes that the responder has recorded. A test that loads in rounds must
// call FreeResources and ClearBoxes itself between them.
class TextFiles : public testing::Test {
protected:
    void SetUp() override { Text::FreeResources(); }
    void TearDown() override { Text::FreeResources(); }

    // Writes the content to a fresh file and loads it; returns the file's path.
    std::string Load(const std::string& content, const std::string& name = "T1.lng") {
        // A second call with the same name overwrites the file on disk, but the groups loaded from
        // it before stay until FreeResources. Tests that need several files side by side pass
        // different names.
        std::string path = dir.File(name);
        WriteFile(path, content);
        Text::LoadText(path);
        return path;
    }

    std::vector<std::string> Entries(const std::string& group) {
        std::vector<std::string> entries;
        // The loop must stop at GetEntryCount: GetText with a higher index reads on into the next
        // group instead of failing.
        unsigned nr = Text::GetGroupNr(group);
        for (unsigned long i = 0; i < Text::GetEntryCount(nr); ++i)
            entries.push_back(Text::GetText(nr, i));
        return entries;
    }

    TempDir dir;
    ScriptedResponder responder;
};

// The content is a std::string so that it can hold NUL bytes, which the s suffix keeps in the
// literal. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct ParseCase {
    const char* name;
    std::string content;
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
        // A NUL ends a line like CR or LF, and what follows it still counts.
        ParseCase{"LoneCrLfAndNul",
                  "{G}\r[a]\n[b]\r[c]\0[d]\0\0[e]"s,
                  "G",
                  {"a", "b", "c", "d", "e"}},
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
    // Blanks inside the braces belong to the name. A segment for an unknown group still answers,
    // with empty text.
    EXPECT_EQ(Text::GetGroupNr("Setup"), Text::NoGroup);
    EXPECT_EQ(TextSegment("Setup")[0], "");
}

TEST_F(TextFiles, NameOfEightyCharactersIsAcceptedEightyOneIsReported) {
    const std::string name80(80, 'n');
    Load("{" + name80 + "}\r\n[ok]\r\n");
    EXPECT_EQ(TextSegment(name80)[0], "ok");
    EXPECT_TRUE(responder.Boxes().empty());

    // Without this the group from the first load would remain, and the count of 0 at the end would
    // be 1.
    Text::FreeResources();
    std::string path = Load("{" + name80 + "x}\r\n[lost]\r\n");
    ASSERT_EQ(responder.Boxes().size(), 1u);
    const BoxRecord& box = responder.Boxes()[0];
    EXPECT_EQ(box.style, WB_OK);
    EXPECT_EQ(box.parent, nullptr);
    EXPECT_EQ(box.title, "error in text file '" + path + "'");
    // The message shows only the first 80 characters of the name; the 'x' that made it too long is
    // missing.
    EXPECT_EQ(box.text, "line 1: missing '}' in text group " + name80);
    EXPECT_EQ(Text::GetGroupCount(), 0u); // the faulty file contributes nothing
}

TEST_F(TextFiles, AFileWithManyFaultsGivesOneMessageNamingTheFirst) {
    Load("{G}\r\n[abc\r\n\r\nxyz\r\n[def]\r\n[ghi]\r\n");
    // One box stands for three faults: the first with its line and reason, the others as a number.
    // The sound entries [def] and [ghi] go down with the file.
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text,
              "line 2: missing ']' in text group G (and 2 further faults in the file)");
    EXPECT_EQ(Text::GetGroupNr("G"), Text::NoGroup);
}

TEST_F(TextFiles, FaultyFileLeavesOtherFilesIntact) {
    Load("{First}\r\n[one]\r\n", "A1.lng");
    Load("{Broken}\r\n[two\r\n", "B1.lng");
    Load("{Third}\r\n[three]\r\n", "C1.lng");
    EXPECT_EQ(Entries("First"), std::vector<std::string>{"one"});
    EXPECT_EQ(Text::GetGroupNr("Broken"), Text::NoGroup);
    EXPECT_EQ(Entries("Third"), std::vector<std::string>{"three"});
    // First and Third; the broken file between them leaves no empty group behind.
    EXPECT_EQ(Text::GetGroupCount(), 2u);
}

TEST_F(TextFiles, EntriesBeforeTheFirstGroupExtendThePreviousFile) {
    Load("{Last}\r\n[a]\r\n", "A1.lng");
    // "[b]" comes before any group of its own file, so it joins the group that was loaded last.
    // The order in which files are loaded therefore matters.
    Load("[b]\r\n{Next}\r\n[c]\r\n", "B1.lng");
    EXPECT_EQ(Entries("Last"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Entries("Next"), std::vector<std::string>{"c"});
}

TEST_F(TextFiles, IndexPastTheGroupReadsOnIntoTheNextGroup) {
    Load("{A}\r\n[a0]\r\n[a1]\r\n{B}\r\n[b0]\r\n");
    unsigned a = Text::GetGroupNr("A");
    EXPECT_EQ(Text::GetEntryCount(a), 2u);
    // A holds the indices 0 and 1, so 2 is the first entry of B, and 3 lies behind the last entry
    // of all.
    EXPECT_EQ(Text::GetText(a, 2), "b0");
    EXPECT_EQ(Text::GetText(a, 3), "");
    unsigned b = Text::GetGroupNr("B");
    // Codes can arrive as negative numbers turned unsigned. B starts behind two entries, so a
    // plain sum would wrap: 2 + (-1) is 1, the entry a1, and 2 + (-2) is 0, the entry a0. Empty
    // text shows that this does not happen.
    EXPECT_EQ(Text::GetText(b, static_cast<unsigned long>(-1)), ""); // a code of -1
    EXPECT_EQ(TextSegment("B")[static_cast<unsigned long>(-2)], "");
    EXPECT_EQ(Text::GetEntryCount(Text::GetGroupCount()), 0u);
    EXPECT_EQ(Text::GetText(Text::GetGroupCount(), 0), "");
}

std::string Groups(int from, int to) {
    std::string content;
    for (int g = from; g < to; ++g)
        content += "{G" + std::to_string(g) + "}\r\n[" + std::to_string(g) + "]\r\n";
    return content;
}

TEST_F(TextFiles, TwoHundredGroupsLoadAFileWithMoreIsReportedOnce) {
    Load(Groups(0, 200));
    EXPECT_TRUE(responder.Boxes().empty());
    EXPECT_EQ(Text::GetGroupCount(), 200u);

    // G200 would be the 201st group and G201 the 202nd: two faults, hence one "further" fault.
    Load("{G200}\r\n[extra]\r\n{G201}\r\n[more]\r\n", "More1.lng");
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text,
              "line 1: more then 200 text groups (and 1 further fault in the file)");
    EXPECT_EQ(responder.Boxes()[0].style, WB_OK);
    // The file contributes nothing: the last group keeps its own entries.
    EXPECT_EQ(Text::GetGroupNr("G200"), Text::NoGroup);
    // Had only the group names been refused, "extra" and "more" would have ended up here, as
    // entries without a group do.
    EXPECT_EQ(Entries("G199"), (std::vector<std::string>{"199"}));
}

// The chosen language's file fails: its message names the file, the line and the reason, and
// the English file of the same base name takes its place.
TEST_F(TextFiles, AFaultyLanguageFileGivesWayToEnglish) {
    struct Case {
        const char* name;
        std::string content; // "-": no file at all
        std::string says;
    };
    const std::string english = dir.File("T1.lng");
    WriteFile(english, "{Menu}\r\n[&File]\r\n");
    for (const Case& c : {
             Case{"missing", "-", "unable to open text file: the file does not exist"},
             Case{"empty", "", "the text file is empty"},
             Case{"only remarks", "// to be translated\r\n\r\n", "the text file is empty"},
             Case{"one missing ]", "{Menu}\r\n[&Datei\r\n", "line 2: missing ']' in text group Menu"},
             Case{"last entry without ]", "{Menu}\r\n[&Datei",
                  "line 2: missing ']' in text group Menu"},
             Case{"comment never closed", "{Menu}\r\n/* to do\r\n[&Datei]\r\n",
                  "line 2: comment '/*' is never closed"},
             Case{"group never closed", "{Menu\r\n[&Datei]\r\n",
                  "line 2: missing '}' in text group Menu"},
             Case{"300 groups", Groups(0, 300),
                  "line 401: more then 200 text groups (and 99 further faults in the file)"},
         }) {
        Text::FreeResources();
        responder.ClearBoxes();
        const std::string chosen = dir.File("T44.lng");
        // The file of the previous round must go, or a case without a file would load it. "-"
        // stands for no file because an empty string is a case of its own.
        std::filesystem::remove(chosen);
        if (c.content != "-")
            WriteFile(chosen, c.content);
        Text::LoadText(dir.File("T"), 44);
        ASSERT_EQ(responder.Boxes().size(), 1u) << c.name;
        EXPECT_EQ(responder.Boxes()[0].title, "error in text file '" + chosen + "'") << c.name;
        EXPECT_EQ(responder.Boxes()[0].text,
                  c.says + "\n\nThe English texts of '" + english + "' are used instead.")
            << c.name;
        EXPECT_EQ(TextSegment("Menu")[0], "&File") << c.name;
        // Exactly the English group: nothing that was read before the fault may remain, not even
        // the 200 groups that would have fitted.
        EXPECT_EQ(Text::GetGroupCount(), 1u) << c.name;
        // The code stays the one that was asked for, although the texts are English.
        EXPECT_EQ(Text::GetCountryCode(), 44u) << c.name;
    }
}

TEST_F(TextFiles, WhenEnglishFailsTooOneMessageSaysBoth) {
    // T44.lng is never written and T1.lng lacks a bracket, so both steps fail. The base name "T"
    // has no built-in texts either, which leaves no groups at all.
    WriteFile(dir.File("T1.lng"), "{Menu}\r\n[&File\r\n");
    Text::LoadText(dir.File("T"), 44);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text,
              "unable to open text file: the file does not exist\n\nThe English file '" +
                  dir.File("T1.lng") +
                  "' cannot be used either: line 2: missing ']' in text group Menu");
    EXPECT_EQ(Text::GetGroupCount(), 0u);

    responder.ClearBoxes();
    Text::LoadText(dir.File("T"), 1);
    ASSERT_EQ(responder.Boxes().size(), 1u) << "English has nothing to fall back to";
    EXPECT_EQ(responder.Boxes()[0].text, "line 2: missing ']' in text group Menu");
}

TEST_F(TextFiles, MessagesAreGermanOnlyForCode49) {
    struct Case {
        int code;
        const char* titleStart;
        const char* text;
    };
    // The literals are split behind \xF6 because a hex escape takes in all hex digits that follow,
    // and the "ff" of "ffnen" would be read as part of it.
    for (const Case& c :
         {Case{49, "Fehler in Textdatei '",
               "Es ist nicht m\xF6glich die Textdatei zu \xF6"
               "ffnen: die Datei existiert nicht\n\nEs gelten die englischen Texte aus '"},
          Case{1, "error in text file '", "unable to open text file: the file does not exist"},
          Case{41, "error in text file '",
               "unable to open text file: the file does not exist\n\nThe English texts of '"},
          Case{44, "error in text file '",
               "unable to open text file: the file does not exist\n\nThe English texts of '"}}) {
        Text::FreeResources();
        responder.ClearBoxes();
        // For code 1 this is the chosen file itself and has to be absent; for the other codes it
        // is the English file to fall back to.
        std::filesystem::remove(dir.File("Missing1.lng"));
        if (c.code != 1)
            WriteFile(dir.File("Missing1.lng"), "{G}\r\n[g]\r\n");
        Text::LoadText(dir.File("Missing"), c.code);
        ASSERT_EQ(responder.Boxes().size(), 1u) << c.code;
        EXPECT_EQ(responder.Boxes()[0].title,
                  c.titleStart + dir.File("Missing") + std::to_string(c.code) + ".lng'");
        // rfind with position 0 tests for a prefix. The rest of the message holds the path of the
        // temporary folder.
        EXPECT_EQ(responder.Boxes()[0].text.rfind(c.text, 0), 0u) << responder.Boxes()[0].text;
    }
    Text::FreeResources();
    responder.ClearBoxes();
    WriteFile(dir.File("D49.lng"), "{G}\r\n[a\r\n");
    Text::LoadText(dir.File("D"), 49);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text.rfind("Zeile 2: Fehlendes Zeichen ']' in Textgruppe G", 0),
              0u)
        << responder.Boxes()[0].text;
}

TEST_F(TextFiles, ExtensionCaseDoesNotMatter) {
    // The loader asks for ".lng"; the file is found all the same when its extension is in
    // capitals.
    WriteFile(dir.File("Device49.LNG"), "{TRXDeviceTexte}\r\n[Ger\xE4t]\r\n");
    Text::LoadText(dir.File("Device"), 49);
    EXPECT_EQ(TextSegment("TRXDeviceTexte")[0], "Ger\xE4t");
    EXPECT_EQ(Text::GetCountryCode(), 49u);
}

TEST_F(TextFiles, SegmentBeforeLoadingAndAfterFreeingIsEmpty) {
    TextSegment early("G");
    Load("{G}\r\n[a]\r\n");
    // The segment was made before its group existed and does not pick it up later. Code that keeps
    // a TextSegment has to create it after loading.
    EXPECT_EQ(early[0], "");
    EXPECT_EQ(TextSegment("G")[0], "a");
    Text::FreeResources();
    EXPECT_EQ(TextSegment("G")[0], "");
    // Freeing also sets the country code back to 1, English.
    EXPECT_EQ(Text::GetCountryCode(), 1u);
}

std::string ShippedFile(const std::string& name) {
    return ReadFile(std::string(TARVOLIN_SOURCE_DIR) + "/lng/" + name);
}

// A file of the program cut after a whole entry parses cleanly, yet every later text would be
// missing: it is a fault of the file like any other, with the line of the group's last entry.
TEST_F(TextFiles, AFileCutAtAnEntrysEndIsReported) {
    const std::string whole = ShippedFile("Device1.lng");
    // 16 is the length of "[Lamp failure]" (14) plus CR and LF, so the cut falls behind a complete
    // line. That entry must stay the eighth of its group in the shipped file, since the messages
    // below say 8.
    const std::string cut = whole.substr(0, whole.find("[Lamp failure]\r\n") + 16);
    // The cut text ends with a line end, so its number of line ends is the line of the last entry.
    // Counting it keeps the test valid when lines are added higher up in the file.
    const std::string line = std::to_string(std::count(cut.begin(), cut.end(), '\n'));
    struct Case {
        int code;
        std::string says;
    };
    for (const Case& c : {
             Case{1, "line " + line +
                         ": text group ErrorTypeTexte ends after 8 entries; the program reads "
                         "127\n\nThe English texts built into the program are used instead."},
             Case{49, "Zeile " + line +
                          ": Textgruppe ErrorTypeTexte endet nach 8 Eintr\xE4gen; das Programm "
                          "liest 127\n\nEs gelten die englischen Texte aus '" +
                          dir.File("Device1.lng") + "'."},
         }) {
        Text::FreeResources();
        responder.ClearBoxes();
        WriteFile(dir.File("Device" + std::to_string(c.code) + ".lng"), cut);
        // With code 49 a whole English file is there to take over. With code 1 the cut file is
        // itself the English one, and only the built-in texts remain.
        if (c.code != 1)
            WriteFile(dir.File("Device1.lng"), whole);
        Text::LoadText(dir.File("Device"), c.code);
        ASSERT_EQ(responder.Boxes().size(), 1u) << c.code;
        EXPECT_EQ(responder.Boxes()[0].text, c.says);
        EXPECT_EQ(Entries("ErrorTypeTexte").size(), 127u) << c.code;
        EXPECT_EQ(TextSegment("SCANErrorTypeTexte")[0], "No error") << c.code;
    }
}

TEST_F(TextFiles, AnEnglishFileThatCannotBeUsedGivesWayToTheBuiltInTexts) {
    struct Case {
        const char* name;
        int code;
        std::string english; // "-": no file at all
        std::string says;
    };
    // Unlike "T" above, the base name "TRVL" has texts built into the program, so even the last
    // case, with the German file missing and the English one broken, ends with usable texts and
    // one message that tells all three steps.
    const std::string english = dir.File("TRVL1.lng");
    for (const Case& c : {
             Case{"broken", 1, "{MyApp}\r\n[Tarvolin\r\n",
                  "line 2: missing ']' in text group MyApp\n\nThe English texts built into "
                  "the program are used instead."},
             Case{"missing", 1, "-",
                  "unable to open text file: the file does not exist\n\nThe English texts "
                  "built into the program are used instead."},
             Case{"German missing, English broken", 49, "{MyApp}\r\n[Tarvolin\r\n",
                  "Es ist nicht m\xF6glich die Textdatei zu \xF6"
                  "ffnen: die Datei existiert nicht\n\nDie englische Datei '" +
                      english +
                      "' ist auch nicht verwendbar: Zeile 2: Fehlendes Zeichen ']' in "
                      "Textgruppe MyApp\n\nEs gelten die im Programm eingebauten englischen "
                      "Texte."},
         }) {
        Text::FreeResources();
        responder.ClearBoxes();
        std::filesystem::remove(english);
        if (c.english != "-")
            WriteFile(english, c.english);
        Text::LoadText(dir.File("TRVL"), c.code);
        ASSERT_EQ(responder.Boxes().size(), 1u) << c.name;
        EXPECT_EQ(responder.Boxes()[0].text, c.says) << c.name;
        // These indices are positions in the built-in groups; a changed order there shows up here.
        EXPECT_EQ(TextSegment("SharedMenuBar")[0], "&File") << c.name;
        EXPECT_EQ(TextSegment("MyApp")[3], "E&xit") << c.name;
        EXPECT_EQ(TextSegment("SetupCOM")[5], "Serial port:") << c.name;
    }
}

// Every shipped translation holds each entry the program reads, so none of them gives way to
// English with a message.
TEST_F(TextFiles, EveryShippedFileHoldsWhatTheProgramReads) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TARVOLIN_SOURCE_DIR) + "/lng")) {
        const std::string name = entry.path().filename().string();
        // Splits "Device49.lng" into the base name "Device" and the code 49; stoi stops at the
        // dot. Names without a digit cannot be split this way and are skipped.
        const auto digit = name.find_first_of("0123456789");
        if (entry.path().extension() != ".lng" || digit == std::string::npos)
            continue;
        Text::FreeResources();
        Text::LoadText(entry.path().parent_path().string() + "/" + name.substr(0, digit),
                       std::stoi(name.substr(digit)));
        // gtest evaluates the streamed part only on failure, so Boxes()[0] is not touched while
        // the list is empty.
        EXPECT_TRUE(responder.Boxes().empty()) << name << ": " << responder.Boxes()[0].text;
        // Otherwise one bad file would make each later one fail as well.
        responder.ClearBoxes();
        ++files;
    }
    // Guards against a loop that passes because it found nothing to load.
    EXPECT_GE(files, 12);
}

TEST(TextArray, ACopyHoldsItsOwnTextsAndOutlivesItsSource) {
    auto source = std::make_unique<TextAry>(2);
    source->Put(0, "Separator");
    TextAry copy(*source);
    TextAry assigned;
    assigned = *source;
    EXPECT_EQ(copy, *source);

    // Put hands back the text it replaces. The copies must not notice the change, nor the end of
    // the source below; shared text pointers would fail here.
    EXPECT_EQ(source->Put(0, "changed"), "Separator");
    EXPECT_NE(copy, *source);
    source.reset();
    for (const TextAry* array : {&copy, &assigned}) {
        ASSERT_NE(array->Get(0), nullptr);
        EXPECT_EQ(*array->Get(0), "Separator");
        EXPECT_EQ(array->Get(1), nullptr); // empty slot
        EXPECT_EQ(array->Get(2), nullptr); // beyond the end
    }
}

} // namespace
