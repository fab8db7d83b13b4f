// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MyApp.h"
#include "app/SettingsWriteReport.h"
#include "context/LanguageSelector.h"
#include "platform/Config.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/ProgramSettings.h"
#include "platform/Responder.h"
#include "tests/support/TestSupport.h"
#include "text/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A runtime tree in a temporary folder: bin/ for the program, LNG/ with the shipped texts.
class Framework : public testing::Test {
protected:
    // Builds the tree and the environment before any Init. LC_ALL and LC_MESSAGES outrank LANG, so
    // they are cleared for the German locale to take effect. The configuration folder points into
    // the temporary folder, which keeps the tests away from the settings of whoever runs them.
    void SetUp() override {
        fs::create_directories(dir.File("bin"));
        WriteFile(program, ""); // the program file itself decides the folders
        fs::copy(TARVOLIN_SOURCE_DIR "/lng", dir.File("LNG"));
        // A build file in the source folder, not a language file.
        fs::remove(dir.File("LNG/CMakeLists.txt"));
        setenv("LANG", "de_DE.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    }
    void TearDown() override {
        app.ExitFramework();
        // Gives back write permission on the folder, without which its entries could not be
        // deleted.
        fs::permissions(dir.File("bin"), fs::perms::owner_all);
        unsetenv("XDG_CONFIG_HOME");
    }
    // As a program installed by root: neither the folder nor a file in it is the user's.
    void MakeProgramFolderReadOnly() {
        if (fs::exists(dir.File("bin/Tarvolin.ini")))
            fs::permissions(dir.File("bin/Tarvolin.ini"), fs::perms::owner_read);
        // Reading and entering stay allowed, so the shipped file can still be read. The bits do
        // not stop root, so the tests that use this need an ordinary user.
        fs::permissions(dir.File("bin"), fs::perms::owner_read | fs::perms::owner_exec);
    }
    // Ends the framework and starts it again on the same object; what carries over on disk is the
    // settings file.
    void Restart(std::vector<const char*> words) {
        app.ExitFramework();
        Init(words);
    }

    void Init(std::vector<const char*> words) {
        // The array is a member, so it outlives this call; the words themselves are the caller's
        // literals.
        argv = {program.c_str()};
        argv.insert(argv.end(), words.begin(), words.end());
        app.InitFramework(static_cast<int>(argv.size()), argv.data(), "TRVL");
    }

    TempDir dir;
    // Initialized from the folder above, so it must stay declared after it.
    std::string program = dir.File("bin/Tarvolin");
    std::vector<const char*> argv;
    MyApp app;
    ScriptedResponder responder;
};

TEST_F(Framework, FoldersFollowTheProgramFile) {
    Init({"-S"});
    EXPECT_EQ(app.GetProgramDir(), dir.File("bin"));
    EXPECT_EQ(app.GetLanguageDir(), dir.File("LNG"));
    // No DOC folder was created: the path is derived from the program file without a look at the
    // disk.
    EXPECT_EQ(app.GetDocDir(), dir.File("DOC"));
    EXPECT_EQ(app.GetSettingsFileName(), dir.File("bin/Tarvolin.ini"));
}

TEST_F(Framework, MissingSettingsFileGivesTheDefaultsAndTheFirstWriteCreatesIt) {
    Init({"-S"});
    // With no file there are three kinds of default: one built into the getter (1 here and for the
    // mean count), the one the caller passes, and an empty string from the plain read.
    EXPECT_EQ(app.Context().ColorSystem(), 1);
    EXPECT_EQ(app.Context().ReadSettingDefault("Settings", "DeviceClass", "0"), "0");
    EXPECT_EQ(app.Context().ReadSetting("Settings", "Port"), "");
    EXPECT_EQ(app.Context().ReadMeanCount(), 1);
    // The detected language was written, which created the file.
    EXPECT_EQ(app.Context().Languages()->GetCurrent(), 1);
    // An exact comparison: the defaults read above must not have been written, and a new file gets
    // plain line feeds.
    EXPECT_EQ(ReadFile(dir.File("bin/Tarvolin.ini")), "[Settings]\nlanguage=1\n");
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(Framework, PresentButEmptyValueGivesTheDefault) {
    // MEAN is present without a value, which must count as missing and not as zero; ColorSystem
    // shows that the rest of the file is still read.
    WriteFile(dir.File("bin/Tarvolin.ini"), "[TRX]\r\nMEAN=\r\n[Settings]\r\nColorSystem=4\r\n");
    Init({"-S"});
    EXPECT_EQ(app.Context().ReadMeanCount(), 1);
    EXPECT_EQ(app.Context().ColorSystem(), 4);
    app.Context().WriteMeanCount(5);
    EXPECT_EQ(app.Context().ReadMeanCount(), 5);
}

TEST_F(Framework, LanguageSwitchStoresTheLanguageBeforeTextsLoad) {
    // The stored language contradicts the switch, so a German text below can only come from the
    // switch.
    WriteFile(dir.File("bin/Tarvolin.ini"), "[Settings]\r\nlanguage=0\r\n");
    Init({"-LNG", "49", "-S"});
    EXPECT_EQ(app.Context().Languages()->GetCountryCode(), 49);
    app.LoadTextGroup("TRVL");
    EXPECT_EQ(TextSegment("SharedMenuBar")[2], "&Einstellungen");
}

TEST_F(Framework, TheDevelopmentVersionBoxSpeaksTheChosenLanguage) {
    for (auto [code, wording] :
         {std::pair{"1", "Development version"}, std::pair{"49", "Entwicklungsversion"}}) {
        // Each round needs a fresh start, as the language is settled in Init.
        Restart({"-LNG", code, "-S"});
        // Drops the texts of the round before, so that the group is loaded anew in the language
        // just chosen.
        Text::FreeResources();
        app.LoadTextGroup("TRVL");
        // The count of one below is meant for each language on its own.
        responder.ClearBoxes();
        MyApp::ShowDevelopmentVersionBox();
        ASSERT_EQ(responder.Boxes().size(), 1u) << code;
        EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Info) << code;
        EXPECT_EQ(responder.Boxes()[0].text, wording) << code;
    }
}

// The toolkit's own button texts are English; a German box must not ask "Yes" or "No".
TEST_F(Framework, BoxButtonsSpeakTheLanguageOfTheTexts) {
    struct Case {
        const char* code;
        std::vector<std::string> buttons;
    };
    for (const Case& each : {Case{"1", {"&Yes", "&No"}}, Case{"49", {"&Ja", "&Nein"}}}) {
        Restart({"-LNG", each.code, "-S"});
        Text::FreeResources();
        app.LoadTextGroup("TRVL");
        // Without a responder the query opens a real message box, whose Execute blocks until
        // someone clicks.
        SetResponder(nullptr); // a real box
        std::vector<std::string> shown;
        QTimer operatorEye;
        // Runs inside the box's own event loop, the only place where code can act while Execute
        // blocks. Ticks before the box is up find no modal widget and return; the first one that
        // finds it notes the labels and then clicks No.
        QObject::connect(&operatorEye, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* button : box->buttons())
                shown.push_back(button->text().toStdString());
            // Chosen by its role and not its label, so a wrong translation fails the label check
            // instead of hanging the test.
            box->button(QMessageBox::No)->click();
        });
        operatorEye.start(20);
        const short answer = QueryBox(nullptr, WB_YES_NO, "?").Execute();
        operatorEye.stop();
        // Back to the scripted answers, so that no later box waits for a real click.
        SetResponder(&responder);
        EXPECT_EQ(answer, RET_NO) << each.code;
        // The order of the buttons is left to the toolkit, so both lists are sorted and only the
        // labels count.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> expected = each.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << each.code;
    }
}

TEST_F(Framework, ASettingsLockHeldElsewhereIsReportedOnceForTheBurstAsALock) {
    Init({"-S", "-LNG", "1"});
    app.LoadTextGroup("KORVAT");
    // Tells the report that its texts can now be shown; until then a failure brings up no box.
    SettingsWriteReportTextsLoaded();
    const std::string settings = dir.File("bin/Tarvolin.ini");
    // Opened without O_CREAT, so Init must have created the file by storing the language. A
    // read-only descriptor is enough for flock, and since the lock belongs to this separate open,
    // it blocks the program's own writes even within the same process.
    const int held = ::open(settings.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    {
        // Both writes belong to one burst that ends with this block, while the lock is still held,
        // so they lead to one box and not two.
        ConfigBurst burst;
        app.Context().WriteSetting("Settings", "Port", "1");
        app.Context().WriteSetting("Settings", "Mode", "1");
    }
    ::close(held);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    const std::string& text = responder.Boxes()[0].text;
    EXPECT_NE(text.find(settings), std::string::npos) << text;
    EXPECT_NE(text.find(TextSegment("SettingsLock")[0]), std::string::npos) << text;
    // The system's wording for a busy lock would tell the operator little; the program's own text
    // replaces it.
    EXPECT_EQ(text.find(std::strerror(EWOULDBLOCK)), std::string::npos) << text;
    // The failed value must not look saved to a later read.
    EXPECT_EQ(app.Context().ReadSetting("Settings", "Port"), "");
}

TEST_F(Framework, ABrokenLanguageFileStillGivesTheMenusInEnglish) {
    // The third line lacks its closing bracket, which is the error the box has to name.
    WriteFile(dir.File("LNG/TRVL49.lng"), "{MyApp}\r\n[Tarvolin]\r\n[Messprogramm\r\n");
    Init({"-S"});
    app.LoadTextGroup("TRVL");
    app.BuildMenus();
    MenuBar* bar = app.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The system language is German, so English texts here prove the fallback.
    EXPECT_EQ(bar->GetItemText(100), "&File");
    EXPECT_EQ(bar->GetPopupMenu(100)->GetItemText(2), "E&xit");
    EXPECT_EQ(bar->GetItemText(250), "&Measurements");
    PopupMenu* measurements = bar->GetPopupMenu(250);
    ASSERT_NE(measurements, nullptr);
    EXPECT_EQ(measurements->GetItemCount(), 4);
    EXPECT_EQ(measurements->GetItemText(1), "&Type again");
    EXPECT_EQ(measurements->GetItemText(2), "&Copy");
    EXPECT_EQ(measurements->GetItemText(3), "&Export...");
    EXPECT_EQ(measurements->GetItemText(4), "C&lear list");
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_NE(responder.Boxes()[0].title.find(dir.File("LNG/TRVL49.lng")), std::string::npos);
    // A position of 0 means the text starts with this; the line number 3 matches the broken line
    // written above.
    EXPECT_EQ(responder.Boxes()[0].text.rfind("Zeile 3: ", 0), 0u) << responder.Boxes()[0].text;
    app.DestroyMenus();
}

TEST_F(Framework, MenusAreBuiltFromTheTextGroups) {
    Init({"-S"});
    app.LoadTextGroup("TRVL");
    app.BuildMenus();
    MenuBar* bar = app.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetItemCount(), 4);
    // The list's commands stand between the settings and the help.
    EXPECT_EQ(bar->GetItemId(2), 250);
    EXPECT_EQ(bar->GetItemText(100), "&Datei");
    EXPECT_EQ(bar->GetItemText(200), "&Einstellungen");
    EXPECT_EQ(bar->GetItemText(250), "&Messungen");
    EXPECT_EQ(bar->GetItemText(300), "&Hilfe");
    PopupMenu* measurements = bar->GetPopupMenu(250);
    ASSERT_NE(measurements, nullptr);
    EXPECT_EQ(measurements->GetItemCount(), 4);
    EXPECT_EQ(measurements->GetItemText(1), "&Erneut tippen");
    EXPECT_EQ(measurements->GetItemText(4), "Liste &leeren");
    EXPECT_EQ(bar->GetPopupMenu(100)->GetItemText(2), "&Beenden");
    PopupMenu* settings = bar->GetPopupMenu(200);
    EXPECT_EQ(settings->GetItemCount(), 3);
    // The texts are held in a single-byte code page, where E4 is the a with two dots.
    EXPECT_EQ(settings->GetItemText(3), "&Schnittstelle und Ger\xE4t...");
    // The literal is split because b and e are hex digits too and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(bar->GetPopupMenu(300)->GetItemText(1), "&\xDC"
                                                      "ber Tarvolin...");
    app.DestroyMenus();
}

TEST_F(Framework, ReadOnlyProgramFolderKeepsSettingsInTheUsersFolderAcrossARestart) {
    const std::string shipped = "[Settings]\r\nColorSystem=4\r\n";
    // Written before the folder is locked, as it could not be created afterwards.
    WriteFile(dir.File("bin/Tarvolin.ini"), shipped);
    MakeProgramFolderReadOnly();
    Init({"-LNG", "49", "-S"});
    const std::string own = dir.File("config/tarvolin/Tarvolin.ini");
    EXPECT_EQ(app.GetSettingsFileName(), own);
    EXPECT_EQ(app.Context().ColorSystem(), 4); // the copy of the file beside the program
    // The user's copy keeps the carriage returns of the shipped file, and the added language line
    // follows them.
    EXPECT_EQ(ReadFile(own), "[Settings]\r\nColorSystem=4\r\nlanguage=1\r\n");
    EXPECT_EQ(ReadFile(dir.File("bin/Tarvolin.ini")), shipped);

    // Without the switch this time, and with no box: the second start has to work with the user's
    // own file.
    Restart({"-S"});
    EXPECT_EQ(app.Context().Languages()->GetCountryCode(), 49);
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(Framework, AFailedWriteAtStartUpIsReportedOnceTheTextsAreThere) {
    MakeProgramFolderReadOnly();
    // A folder cannot be made below a plain file, so mkdir fails with ENOTDIR, the reason expected
    // in the box.
    WriteFile(dir.File("config"), ""); // a file where the user's configuration folder belongs
    const std::string own = dir.File("config/tarvolin/Tarvolin.ini");
    Init({"-S"}); // the detected language cannot be stored
    EXPECT_EQ(app.GetSettingsFileName(), own);
    // The failure has happened by now, but the texts to report it are not loaded yet.
    EXPECT_TRUE(responder.Boxes().empty());
    app.LoadTextGroup("KORVAT");
    SettingsWriteReportTextsLoaded();
    app.Context().WriteSetting("Settings", "Port", "2");
    // Two writes have failed, the one in Init and the one just above, yet there is one box.
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Error);
    EXPECT_EQ(responder.Boxes()[0].style, WB_OK);
    const std::string& text = responder.Boxes()[0].text;
    // The folder that could not be made, with the reason of its mkdir.
    EXPECT_EQ(text.rfind("Tarvolin kann den Ordner f\xFCr seine Einstellungen nicht anlegen:\n" +
                             dir.File("config/tarvolin") + "\n\n" + std::strerror(ENOTDIR) + "\n\n",
                         0),
              0u)
        << text;
}

TEST_F(Framework, AFailedWriteLaterInTheRunIsReportedAtOnceAndOnlyOnce) {
    MakeProgramFolderReadOnly();
    fs::create_directories(dir.File("config/tarvolin"));
    const std::string own = dir.File("config/tarvolin/Tarvolin.ini");
    // The user's file exists with English stored, so start-up has a language despite the German
    // locale, and the message is expected in English.
    WriteFile(own, "[Settings]\nlanguage=0\n");
    // Only the file is locked; its folder exists, so this is the message about the file and not
    // the one about the folder.
    fs::permissions(own, fs::perms::owner_read);
    Init({"-S"});
    app.LoadTextGroup("KORVAT");
    SettingsWriteReportTextsLoaded();
    // Start-up reported no failure, so the box counted below comes from the write that follows.
    EXPECT_TRUE(responder.Boxes().empty());
    app.Context().WriteSetting("Settings", "Port", "2");
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_NE(responder.Boxes()[0].text.find("Tarvolin cannot save its settings in this file:\n" +
                                             own + "\n"),
              std::string::npos);
    // A different setting on purpose: the report is limited for the run, not for each value.
    app.Context().WriteMeanCount(3);
    EXPECT_EQ(responder.Boxes().size(), 1u);
    // Neither write may have left a trace in the file.
    EXPECT_EQ(ReadFile(own), "[Settings]\nlanguage=0\n");
}

} // namespace
