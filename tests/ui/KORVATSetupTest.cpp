// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsDialogFixture.h"

#include "app/KORVATApp.h"
#include "context/LanguageSelector.h"
#include "platform/MessageBox.h"
#include "platform/MessageParent.h"

namespace {

using SettingsDialog = SettingsDialogFixture;

// Each test starts the program on settings text of its own, queues what the operator does in the
// dialog, runs the dialog, and then compares the stored settings, the application context and the
// message boxes with what the operator chose. The queued callback has to be in place before Run,
// because it acts on the dialog while Run shows it. Run returns whether the settings were accepted
// and reports through its argument whether the program should end for a new language. The two test
// illuminants are read through static functions, so a choice outlives the dialog that made it.
TEST_F(SettingsDialog, ShowsTheStoredOptionsAndOkWritesThemBack) {
    // MEAN and MeasAtUnit hold values the dialog could not produce itself: 15 lies outside the
    // count's range, and 256 is 0x100, whose low byte is 0.
    Start("[Settings]\r\nlanguage=0\r\nColorSystem=2\r\nUserName=Anna Berg\r\n"
          "[TRX]\r\nMEAN=15\r\nMeasAtUnit=256\r\nCalibration=0\r\n");
    KORVATSetup dialog(Parent());
    EXPECT_EQ(dialog.GetText(), "General settings");
    EXPECT_EQ(dialog.MeanCount().GetX(), dialog.fixedText4.GetX() + dialog.fixedText4.GetWidth());
    EXPECT_EQ(dialog.MeanCount().GetText(), "15") << "a stored count outside the range stands";
    EXPECT_FALSE(dialog.checkBox1.IsChecked()) << "only the low 8 bits count";
    EXPECT_FALSE(dialog.checkBox2.IsVisible());
    EXPECT_EQ(dialog.listBox7.GetSelectEntry(), "Never");
    // Positions 4 to 14 hold F1 to F11, so the F number is the position less 3; the illuminant
    // test further down relies on this order.
    EXPECT_EQ(dialog.listBox3.GetEntryCount(), 15);
    EXPECT_EQ(dialog.listBox3.GetEntry(4), "F1");
    EXPECT_EQ(dialog.listBox3.GetEntry(14), "F11");
    EXPECT_EQ(dialog.Conditions().Box().GetText(), "Measurement conditions");

    QueueDialog<KORVATSetup>(responder, KORVATSetup::OkKind, [](KORVATSetup& shown) {
        EXPECT_EQ(shown.listBox10.GetSelectEntry(), "CIE-LCh");
        EXPECT_EQ(shown.edit1.GetText(), "Anna Berg");
    });
    // Starts as true so that the check after Run shows that Run clears it when the language stays
    // the same.
    bool restart = true;
    EXPECT_TRUE(dialog.Run(restart));
    EXPECT_FALSE(restart);
    EXPECT_EQ(Stored("Settings", "ColorSystem"), "2");
    EXPECT_EQ(Stored("Settings", "UserName"), "Anna Berg");
    // An untouched count goes back as it was read, not clamped to the range.
    EXPECT_EQ(Stored("TRX", "MEAN"), "15");
    // The check box was read from the low byte only, so the stored 256 comes back as the plain 0
    // of an unchecked box.
    EXPECT_EQ(Stored("TRX", "MeasAtUnit"), "0");
    EXPECT_EQ(Stored("TRX", "Calibration"), "0");
    EXPECT_EQ(Stored("TRXSettings", "Illumination"), "D65") << "the conditions are saved too";
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(SettingsDialog, OkStoresWhatTheOperatorChanged) {
    Start("[Settings]\r\nlanguage=0\r\n");
    KORVATSetup dialog(Parent());
    QueueDialog<KORVATSetup>(responder, KORVATSetup::OkKind, [](KORVATSetup& shown) {
        // Position 0 is stored as 1: the colour system counts from 1, the list from 0.
        shown.listBox10.UserSelect(0);
        // Unchecked explicitly, so the expected 0 does not depend on the default used when
        // MeasAtUnit is absent from the file.
        shown.checkBox1.Check(false);
        shown.listBox7.UserSelect(0);
        shown.edit1.UserType("QC lab 2");
        // No MEAN is stored here, and two steps up must give 3, so the count starts at 1.
        shown.MeanCount().Spin().Up();
        shown.MeanCount().Spin().Up();
    });
    bool restart = false;
    EXPECT_TRUE(dialog.Run(restart));
    EXPECT_EQ(Stored("Settings", "ColorSystem"), "1");
    // The running program has to take over the new value as well, not just the file.
    EXPECT_EQ(app.Context().ColorSystem(), 1);
    EXPECT_EQ(Stored("TRX", "MeasAtUnit"), "0");
    EXPECT_EQ(Stored("TRX", "Calibration"), "0");
    EXPECT_EQ(Stored("Settings", "UserName"), "QC lab 2");
    EXPECT_EQ(Stored("TRX", "MEAN"), "3");
}

TEST_F(SettingsDialog, ValuesWithoutAListEntryAreKeptAsStored) {
    // Neither 3 nor 7 has an entry in its list. With nothing selected, OK must leave both values
    // alone instead of writing a position or a default.
    Start("[Settings]\r\nlanguage=0\r\nColorSystem=3\r\n[TRX]\r\nCalibration=7\r\n");
    KORVATSetup dialog(Parent());
    QueueDialog<KORVATSetup>(responder, KORVATSetup::OkKind, [](KORVATSetup& shown) {
        EXPECT_EQ(shown.listBox10.GetSelectEntryCount(), 0);
        EXPECT_EQ(shown.listBox7.GetSelectEntryCount(), 0);
    });
    bool restart = false;
    EXPECT_TRUE(dialog.Run(restart));
    EXPECT_EQ(Stored("Settings", "ColorSystem"), "3");
    EXPECT_EQ(app.Context().ColorSystem(), 3);
    EXPECT_EQ(Stored("TRX", "Calibration"), "7");
}

TEST_F(SettingsDialog, TestIlluminantsMapListPositionsToCodes) {
    Start("[Settings]\r\nlanguage=0\r\n");
    bool restart = false;
    {
        // The inner block destroys this dialog before the second one is built, so what the second
        // one shows can only come from the kept choice.
        KORVATSetup dialog(Parent());
        QueueDialog<KORVATSetup>(responder, KORVATSetup::OkKind, [](KORVATSetup& shown) {
            EXPECT_EQ(shown.listBox3.GetSelectEntry(), "A");
            shown.listBox3.UserSelect(6);
            shown.listBox4.UserSelect(3);
        });
        dialog.Run(restart);
    }
    // Position and code differ: position 6 (F3) gives 26 and position 4 (F1) gives 24, while
    // position 3 in the other list gives 3. Storing the bare position would fail here.
    EXPECT_EQ(KORVATSetup::GetTestIlluminantM1().code, 26);
    EXPECT_EQ(KORVATSetup::GetTestIlluminantM2().code, 3);
    {
        KORVATSetup dialog(Parent());
        QueueDialog<KORVATSetup>(responder, KORVATSetup::OkKind, [](KORVATSetup& shown) {
            // The second dialog opens with the first one's choice selected again.
            EXPECT_EQ(shown.listBox3.GetSelectEntryPos(), 6);
            EXPECT_EQ(shown.listBox3.GetSelectEntry(), "F3");
            shown.listBox3.UserSelect(4);
        });
        dialog.Run(restart);
    }
    EXPECT_EQ(KORVATSetup::GetTestIlluminantM1().code, 24);
    EXPECT_EQ(KORVATSetup::GetTestIlluminantM1().dxxTempNr, 65);
    // The second callback left listBox4 alone, so the code chosen in the first dialog must survive
    // another OK.
    EXPECT_EQ(KORVATSetup::GetTestIlluminantM2().code, 3);
}

TEST_F(SettingsDialog, LanguageChangeIsStoredAndAsksWhetherToEndNow) {
    // Each answer gets a complete start and exit of its own, so the second pass does not begin in
    // the language stored by the first.
    for (const short answer : {RET_NO, RET_YES}) {
        Start("[Settings]\r\nlanguage=0\r\nColorSystem=2\r\n");
        KORVATSetup dialog(Parent());
        QueueDialog<KORVATSetup>(responder, KORVATSetup::OkKind,
                                 [](KORVATSetup& shown) { shown.listBox1.UserSelect(1); });
        responder.QueueAnswer(answer);
        // Set to the opposite of the expected result: true for No, false for Yes. Run has to write
        // it in both cases to pass.
        bool restart = answer == RET_NO;
        EXPECT_TRUE(dialog.Run(restart));
        EXPECT_EQ(restart, answer == RET_YES);
        EXPECT_EQ(Stored("Settings", "language"), "1") << "stored whatever the answer";
        // Stops the test here if no box came up, because the next line reads the first one.
        ASSERT_EQ(responder.Boxes().size(), 1u);
        const BoxRecord& box = responder.Boxes()[0];
        EXPECT_EQ(box.kind, BoxKind::Query);
        EXPECT_EQ(box.style, WB_YES_NO_DEF_YES);
        EXPECT_EQ(box.parent, &dialog);
        EXPECT_EQ(box.text, "The new language takes effect when the program is started again."
                            "\n\nEnd the program now?");
        // The count of exactly one box in the next pass depends on this.
        responder.ClearBoxes();
        // Has to come before the next Start, and after the last pass before the InitFramework call
        // below.
        app.ExitFramework();
    }
    // The next start comes up in the new language with the other settings as they were.
    const char* argv[] = {program.c_str(), "-S"};
    app.InitFramework(2, argv, "TRVL");
    app.LoadTextGroup("KORVAT");
    // Language 1 in the file stands for country code 49, which selects the German texts.
    EXPECT_EQ(app.Context().Languages()->GetCountryCode(), 49);
    EXPECT_EQ(TextSegment("KORVATSetup")[0], "Allgemeine Einstellungen");
    EXPECT_EQ(app.Context().ColorSystem(), 2);
}

TEST_F(SettingsDialog, CancelWritesNothing) {
    const std::string settings = "[Settings]\r\nlanguage=0\r\nColorSystem=2\r\n"
                                 "[TRX]\r\nMEAN=4\r\nCalibration=1\r\nMeasAtUnit=1\r\n";
    Start(settings);
    // Read after Start, so the comparison is with the file the dialog really found.
    const std::string before = ReadFile(Ini());
    KORVATSetup dialog(Parent());
    QueueDialog<KORVATSetup>(responder, KORVATSetup::CancelKind, [](KORVATSetup& shown) {
        // These changes touch the language, the colour system, an illuminant, the name, the count
        // and the conditions, so a value written before OK would show up below.
        shown.listBox1.UserSelect(1);
        shown.listBox10.UserSelect(0);
        shown.listBox3.UserSelect(6);
        shown.edit1.UserType("someone");
        shown.MeanCount().Spin().Up();
        shown.Conditions().ObserverList().UserSelect(0);
    });
    bool restart = true;
    EXPECT_FALSE(dialog.Run(restart));
    EXPECT_FALSE(restart);
    // Comparing the whole file also catches a key that was added, which checks of single values
    // would miss.
    EXPECT_EQ(ReadFile(Ini()), before);
    EXPECT_EQ(app.Context().ColorSystem(), 2);
    // Position 6 would have given code 26 on OK; after Cancel the code is still 0.
    EXPECT_EQ(KORVATSetup::GetTestIlluminantM1().code, 0);
    EXPECT_EQ(app.Context().Languages()->GetCurrent(), 0);
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(SettingsDialog, IsTheMessageParentWhileItExists) {
    Start("[Settings]\r\nlanguage=0\r\n");
    Window* mainWindow = Parent();
    EXPECT_EQ(GetMessageParent(), mainWindow);
    {
        // The constructor makes the dialog the parent for messages and its destruction gives the
        // main window back that role. Run is not needed for either.
        KORVATSetup dialog(Parent());
        EXPECT_EQ(GetMessageParent(), &dialog);
    }
    EXPECT_EQ(GetMessageParent(), mainWindow);
}

} // namespace
