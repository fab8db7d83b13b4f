// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FontSettings.h"
#include "catalogue/FunctionCatalogue.h"
#include "catalogue/FunctionTable.h"
#include "context/SeparatorSetting.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
#include "platform/Config.h"
#include "platform/Dialogs.h"
#include "platform/Font.h"
#include "platform/ListBox.h"
#include "platform/ProgramSettings.h"
#include "platform/Resources.h"
#include "platform/Responder.h"
#include "tests/support/TestSupport.h"
#include "text/Text.h"
#include "ui/Setup.h"

// After the program's headers: the toolkit defines words such as "slots" as macros.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
// After the program's headers: Qt's keyword macros would spoil them.
#include "tests/ui/DialogFit.h"

namespace {

using Names = std::vector<std::string>;

// Runs the Setup dialog with a scripted operator against a settings file in a temporary folder,
// then compares what the dialog showed, what the catalogue and separators hold and what the file
// contains. A test prepares the state with Settings and Select and hands RunWith an action that
// works the controls and copies out what it sees; most checks follow once the dialog has closed.
// The action's result stands for the closing button, 1 for OK and 0 for Cancel. The program
// settings are shared by the whole process, so the old file is stored and closed before the next
// one is opened.
class SetupTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceFolder(std::string(TARVOLIN_STAGE_DIR) + "/bin");
        Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/TRVL", 1);
        // Comes last because it takes the separator names from the texts loaded just above.
        Settings("");
    }
    void TearDown() override {
        separators.clear();
        // The store writes to the program settings, so it has to run before they are closed.
        catalogue.Store();
        CloseProgramSettings();
        Text::FreeResources();
    }

    // A fresh settings file; the catalogue is that of a TRX 52 and the separators are read anew.
    void Settings(const std::string& content) {
        // The old selection goes into the old file before the new content is written. The other
        // way round, functions chosen in an earlier round could end up in the new file.
        catalogue.Store();
        CloseProgramSettings();
        WriteFile(ini, content);
        OpenProgramSettings(ini);
        DeviceFacts trx52;
        trx52.deviceType = 0x1000;
        trx52.trx = true;
        trx52.softwareVersion = 360;
        // The new file has to be open by now: a test that writes the groups Functions and
        // FunctionsPosInList expects those selections in the rebuilt catalogue.
        catalogue.Rebuild(DeviceClass::SerialFamily, trx52);
        choices.clear();
        const TextSegment names("Separator");
        // Pushed in code order, so the index of a choice in the vector is its code.
        for (int code = 0; code < SeparatorSetting::CodeCount; ++code)
            choices.push_back(std::make_unique<SeparatorSetting>(names[code], false));
        separators.clear();
        // RunWith passes these three by index, so their order must stay value, function, block.
        // The strings are also the keys read back from group "Settings".
        for (const char* name : {"ItemSeparator", "FunctionSeparator", "BlockSeparator"})
            separators.push_back(std::make_unique<SeparatorSetting>(name, true));
    }
    // Opens the file through a Config of its own, so a test sees what was really written and not
    // what the catalogue or the separators hold in memory. A key that is absent reads as an empty
    // string.
    std::string Stored(const char* group, const char* key) const {
        Config config(ini);
        config.SetGroup(group);
        return config.ReadKey(key);
    }

    // Runs the dialog with the action in place of the operator; true when confirmed.
    // Without an action the dialog runs for real.
    bool RunWith(std::function<short(::Setup&)> action) {
        // The action has to be queued before Run, which does not return until the dialog is
        // closed. The cast relies on the next dialog to run being a Setup. The leading "::" is
        // needed because testing::Test has a member named Setup, which would hide the dialog class
        // here.
        if (action)
            responder.QueueDialog(
                [action](ModalDialog& dialog) { return action(static_cast<::Setup&>(dialog)); });
        ::Setup setup(&parent);
        return setup.Run(catalogue, choices, *separators[0], *separators[1], *separators[2]);
    }

    // An unknown name fails the test without stopping it. The first entry is returned then, so the
    // caller still gets a valid reference; this needs a catalogue that is not empty.
    FunctionEntry& Entry(const std::string& name) {
        FunctionEntry* entry = catalogue.FindByName(name);
        if (!entry)
            ADD_FAILURE() << "no function " << name;
        return entry ? *entry : *catalogue.Entries().front();
    }
    // Changes the entry in memory only, so nothing reaches the file before the catalogue is
    // stored. Positions count from 0, and the caller has to number them without gaps.
    void Select(const std::string& name, int position) {
        Entry(name).selected = 1;
        Entry(name).position = position;
    }
    // The printout functions, in catalogue order.
    Names Printouts() const {
        Names names;
        for (const auto& entry : catalogue.Entries())
            if (entry->kind == FunctionKind::Printout)
                names.push_back(entry->name);
        return names;
    }
    Names SelectedInOrder() const {
        Names names;
        // Asks for each position a full selection could use. Positions without an entry are
        // skipped, so the result proves the order but would not reveal a gap; where closing up
        // matters, compare the positions themselves.
        for (int n = 0; n < static_cast<int>(catalogue.Entries().size()); ++n)
            if (const FunctionEntry* entry = catalogue.FindAtPosition(n))
                names.push_back(entry->name);
        return names;
    }

    // Must stay above ini, which is built from it: members are initialised in the order of their
    // declaration. For the same reason the folder is destroyed after the members below.
    TempDir dir;
    const std::string ini = dir.File("Tarvolin.ini");
    ScriptedResponder responder;
    WorkWindow parent;
    FunctionCatalogue catalogue;
    // Indexed by code; the dialog receives the whole vector as the choices it can offer.
    std::vector<std::unique_ptr<SeparatorSetting>> choices;
    std::vector<std::unique_ptr<SeparatorSetting>> separators;
};

Names Entries(const ListBox& list) {
    Names names;
    for (unsigned short i = 0; i < list.GetEntryCount(); ++i)
        names.push_back(list.GetEntry(i));
    return names;
}

// Only marks the entries, in the order given. Moving them to the other list takes a click on a
// button or a double click afterwards.
void Mark(ListBox& list, const Names& names) {
    for (const std::string& name : names)
        list.SelectEntryPos(list.GetEntryPos(name));
}

// Reads the text from the Qt widget as UTF-8, so it can be compared with literals that contain the
// arrow signs.
std::string Preview(Setup& setup) {
    return qobject_cast<QPlainTextEdit*>(setup.GetPreview().Widget())->toPlainText().toStdString();
}

// Starts with xyY at 0 and CIE Lab at 1. The two added functions take 2 and 3, and when CIE Lab
// leaves, CIE LCh(ab) moves from 2 to 1 and CIE Luv from 3 to 2.
TEST_F(SetupTest, AddingKeepsCatalogueOrderBehindTheSelectedAndRemovingClosesUp) {
    Select("xyY", 0);
    Select("CIE Lab", 1);
    Names shown, afterRemoval;
    EXPECT_TRUE(RunWith([&](::Setup& setup) {
        // Marked in the opposite order; they still come in catalogue order.
        Mark(setup.multiListBox2, {"CIE Luv", "CIE LCh(ab)"});
        setup.pushButton1.UserClick();
        shown = Entries(setup.multiListBox1);
        Mark(setup.multiListBox1, {"CIE Lab"});
        setup.pushButton2.UserClick();
        afterRemoval = Entries(setup.multiListBox1);
        return 1;
    }));
    EXPECT_EQ(shown, (Names{"xyY", "CIE Lab", "CIE LCh(ab)", "CIE Luv"}));
    EXPECT_EQ(afterRemoval, (Names{"xyY", "CIE LCh(ab)", "CIE Luv"}));
    EXPECT_EQ(Entry("xyY").position, 0);
    EXPECT_EQ(Entry("CIE LCh(ab)").position, 1);
    EXPECT_EQ(Entry("CIE Luv").position, 2);
    // A removed function goes back to position 0, which xyY holds as well, so the position alone
    // does not tell whether a function is selected.
    EXPECT_EQ(Entry("CIE Lab").selected, 0);
    EXPECT_EQ(Entry("CIE Lab").position, 0);
}

TEST_F(SetupTest, PrintoutFunctionsAreTypedAloneWithTheirMessages) {
    const Names printouts = Printouts();
    // Fatal on purpose: the cases below index up to printouts[2].
    ASSERT_EQ(printouts.size(), 3u);
    const TextSegment texts("Setup");
    struct Case {
        const char* what;
        Names alreadySelected;
        Names added;
        std::string message; // empty: no box
        std::string kept;
    };
    // Once a printout is involved it stays alone, whichever side it came from. Of two printouts
    // added together the later one in the catalogue is kept, and text 10 is used; text 11 goes
    // with a printout meeting ordinary functions. Each message ends with the name that was kept.
    const Case cases[] = {
        {"a printout to two functions",
         {"xyY", "CIE Lab"},
         {printouts[0]},
         texts[11] + " " + printouts[0],
         printouts[0]},
        {"two printouts at once",
         {},
         {printouts[0], printouts[2]},
         texts[10] + " " + printouts[2],
         printouts[2]},
        {"a function to a printout",
         {printouts[1]},
         {"CIE Lab"},
         texts[11] + " " + printouts[1],
         printouts[1]},
        {"one printout alone", {}, {printouts[1]}, "", printouts[1]},
    };
    for (const Case& c : cases) {
        // Clears the selection the previous case confirmed; without it that printout would still
        // be selected here.
        Settings("");
        for (std::size_t i = 0; i < c.alreadySelected.size(); ++i)
            Select(c.alreadySelected[i], static_cast<int>(i));
        // The responder lives as long as the test and collects boxes across the cases, while the
        // check below expects exactly one.
        responder.ClearBoxes();
        Names shown;
        RunWith([&](::Setup& setup) {
            Mark(setup.multiListBox2, c.added);
            setup.pushButton1.UserClick();
            shown = Entries(setup.multiListBox1);
            return 1;
        });
        EXPECT_EQ(shown, Names{c.kept}) << c.what;
        EXPECT_EQ(SelectedInOrder(), Names{c.kept}) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(responder.Boxes().empty()) << c.what;
        } else {
            // Guards the access to element 0. Being fatal, it also ends the loop, so the remaining
            // cases do not run after a failure here.
            ASSERT_EQ(responder.Boxes().size(), 1u) << c.what;
            EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Info) << c.what;
            EXPECT_EQ(responder.Boxes()[0].text, c.message) << c.what;
        }
    }
}

TEST_F(SetupTest, AStoredPrintoutWithOthersOpensCorrectedWithoutAMessage) {
    const Names printouts = Printouts();
    // Selection and order are stored in two groups under the same names. The printout sits in the
    // middle, at position 1, so keeping simply the first or the last function would not pass.
    Settings("[Functions]\r\nxyY=1\r\n" + printouts[1] +
             "=1\r\nCIE Lab=1\r\n"
             "[FunctionsPosInList]\r\nxyY=0\r\n" +
             printouts[1] + "=1\r\nCIE Lab=2\r\n");
    Names shown, available;
    RunWith([&](::Setup& setup) {
        shown = Entries(setup.multiListBox1);
        available = Entries(setup.multiListBox2);
        return 0;
    });
    EXPECT_TRUE(responder.Boxes().empty());
    EXPECT_EQ(shown, Names{printouts[1]});
    // One function is missing from the available list, so xyY and CIE Lab must have returned to
    // it. The front entry can be compared directly because printouts[1] has printouts[0] before it
    // and is therefore not the first of the catalogue.
    EXPECT_EQ(available.size(), catalogue.Entries().size() - 1);
    EXPECT_EQ(available.front(), catalogue.Entries().front()->name);
}

TEST_F(SetupTest, DoubleClicksAddAndRemove) {
    Names added, removed;
    RunWith([&](::Setup& setup) {
        Mark(setup.multiListBox2, {"CIE Lab"});
        // The signal is raised by hand with no item, so this passes only if a double click acts on
        // the marked entries and does not use the item it is given.
        emit qobject_cast<QListWidget*>(setup.multiListBox2.Widget())->itemDoubleClicked(nullptr);
        added = Entries(setup.multiListBox1);
        Mark(setup.multiListBox1, {"CIE Lab"});
        emit qobject_cast<QListWidget*>(setup.multiListBox1.Widget())->itemDoubleClicked(nullptr);
        removed = Entries(setup.multiListBox1);
        return 0;
    });
    EXPECT_EQ(added, Names{"CIE Lab"});
    EXPECT_EQ(removed, Names{});
}

// One round of the test below: lines to put under group "Settings" and what the dialog must show
// for them on opening.
struct StoredChoice {
    const char* settings;
    bool checked;
    Names shownSeparators; // value, function, block
};

TEST_F(SetupTest, OpensWithTheStoredSeparatorsAndLabel) {
    const TextSegment names("Separator");
    // A missing key gives code 0 and an unchecked label. Label=2 counts as checked, while 256 and
    // a word do not. Code 16 still has a name, whereas 17 and -1 lie outside the codes and leave
    // their list without a selection, which reads as an empty string.
    const StoredChoice cases[] = {
        {"", false, {names[0], names[0], names[0]}},
        {"Label=1\r\nItemSeparator=5\r\nFunctionSeparator=4\r\nBlockSeparator=16\r\n",
         true,
         {names[5], names[4], names[16]}},
        {"Label=2\r\n", true, {names[0], names[0], names[0]}},
        {"Label=256\r\n", false, {names[0], names[0], names[0]}},
        {"Label=yes\r\nItemSeparator=17\r\nBlockSeparator=-1\r\n", false, {"", names[0], ""}},
    };
    for (const StoredChoice& c : cases) {
        Settings(std::string("[Settings]\r\n") + c.settings);
        // Starts as the opposite of what is expected, so the check fails if the action is never
        // run.
        bool checked = !c.checked;
        Names shown;
        unsigned short listed = 0;
        RunWith([&](::Setup& setup) {
            checked = setup.checkBox45.IsChecked();
            // Read in the order value, function, block, which is that of shownSeparators and not
            // that of the list box numbers.
            shown = {setup.listBox4.GetSelectEntry(), setup.listBox3.GetSelectEntry(),
                     setup.listBox1.GetSelectEntry()};
            listed = setup.listBox4.GetEntryCount();
            return 0;
        });
        EXPECT_EQ(checked, c.checked) << c.settings;
        EXPECT_EQ(shown, c.shownSeparators) << c.settings;
        EXPECT_EQ(listed, SeparatorSetting::CodeCount) << c.settings;
    }
}

TEST_F(SetupTest, OkStoresSeparatorsAndLabelCancelOnlyTheFunctions) {
    Settings("[Settings]\r\nLabel=2\r\nItemSeparator=5\r\nBlockSeparator=99\r\n");
    // Cancel does not undo the function list: a move changes the catalogue at once. The separator
    // and label choices wait for OK, so the 3 picked here is dropped and the file keeps 5.
    EXPECT_FALSE(RunWith([&](::Setup& setup) {
        Mark(setup.multiListBox2, {"CIE Lab"});
        setup.pushButton1.UserClick();
        setup.listBox4.UserSelect(3);
        setup.checkBox45.Check(false);
        return 0;
    }));
    EXPECT_EQ(SelectedInOrder(), Names{"CIE Lab"});
    EXPECT_EQ(separators[0]->GetCode(), 5);
    EXPECT_EQ(Stored("Settings", "ItemSeparator"), "5");
    EXPECT_EQ(Stored("Settings", "Label"), "2");
    // The choice reaches the settings file at the next store of the list.
    EXPECT_EQ(Stored("Functions", "CIE Lab"), "");
    catalogue.Store();
    EXPECT_EQ(Stored("Functions", "CIE Lab"), "1");

    Settings("[Settings]\r\nLabel=2\r\nItemSeparator=5\r\nBlockSeparator=99\r\n");
    EXPECT_TRUE(RunWith([&](::Setup& setup) {
        // The lists are in code order, so position 3 is stored as code 3.
        setup.listBox4.UserSelect(3);
        setup.listBox3.UserSelect(12);
        return 1;
    }));
    EXPECT_EQ(Stored("Settings", "ItemSeparator"), "3");
    EXPECT_EQ(Stored("Settings", "FunctionSeparator"), "12");
    // A stored code without a name shows no choice and stores the position of none.
    EXPECT_EQ(Stored("Settings", "BlockSeparator"), "65535");
    // The stored 2 comes back as 1: on OK the label is written from the check box, which knows
    // just two states.
    EXPECT_EQ(Stored("Settings", "Label"), "1");
    EXPECT_EQ(separators[1]->GetCode(), 12);
}

TEST_F(SetupTest, ThePreviewFollowsEveryChange) {
    Settings("[Settings]\r\nItemSeparator=5\r\n");
    Select("CIE Lab", 0);
    Names previews;
    RunWith([&](::Setup& setup) {
        // Taken before anything is touched, so it proves that the preview is already filled on
        // opening.
        previews.push_back(Preview(setup));
        Mark(setup.multiListBox2, {"xyY"});
        setup.pushButton1.UserClick();
        previews.push_back(Preview(setup));
        setup.listBox1.UserSelect(SeparatorSetting::Nothing);
        previews.push_back(Preview(setup));
        setup.checkBox45.UserClick();
        previews.push_back(Preview(setup));
        return 0;
    });
    ASSERT_EQ(previews.size(), 4u);
    // The first return sign is the function separator, the second the block separator; both are
    // code 0 because their keys are absent. Code 5 puts the tab sign between the values.
    EXPECT_EQ(previews[0], "52.31 \u21e5 -1.20 \u21e5 3.40 \u21b5 \u21b5");
    // xyY has four decimals.
    const std::string both = "52.31 \u21e5 -1.20 \u21e5 3.40 \u21b5 52.3100 \u21e5 -1.2000 "
                             "\u21e5 3.4000 \u21b5";
    EXPECT_EQ(previews[1], both + " \u21b5");
    // Without a block separator the text ends at the separator behind the last function, so the
    // space before the block sign has to go as well.
    EXPECT_EQ(previews[2], both) << "no block separator";
    // A search for the text limited to position 0, which makes it a test for the beginning. The
    // label stands before the values, set off by the value separator.
    EXPECT_EQ(previews[3].rfind("CIE Lab \u21e5 52.31", 0), 0u) << previews[3];
}

// With TARVOLIN_SCREENSHOTS naming a folder, the dialog as shown on the display (see HACKING.md).
void SaveScreenshot(::Setup& setup, const std::string& name) {
    const char* folder = std::getenv("TARVOLIN_SCREENSHOTS");
    if (!folder)
        return;
    QWidget* dialog = setup.Widget();
    dialog->show();
    // Lets Qt deal with the pending layout and paint events before the picture is taken. The
    // folder has to exist, or saving fails and so does the test.
    QApplication::processEvents();
    EXPECT_TRUE(dialog->grab().save(QString::fromStdString(std::string(folder) + "/" + name)));
    dialog->hide();
}

// Every label, button and the check box shows its whole text in its place, in each language.
TEST_F(SetupTest, TextsFitTheirControlsInEveryLanguage) {
    // The program's own font, as a fresh settings file gives it.
    const QFont previousFont = QApplication::font();
    // The font applies to the whole QApplication, which outlives this test; the one saved above is
    // put back at the end.
    Application app;
    app.ChangeAppFont(FontSettings(ini, FontSettings::Script::Other).GetAppFont());
    for (int country : {1, 49}) {
        Text::FreeResources();
        for (const char* file : {"TRVL", "KORVAT"})
            Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/" + file, country);
        // Has to follow the loading of the texts, since the names of the separators are taken from
        // them.
        Settings("[Settings]\r\nItemSeparator=5\r\nLabel=1\r\n");
        Select("CIE Lab", 0);
        Select("Hunter dLab dE", 1);
        Select(catalogue.Entries().back()->name, 2);
        RunWith([&](::Setup& setup) {
            Mark(setup.multiListBox2, {"xyY"});
            SaveScreenshot(setup, "setup-" + std::to_string(country) + ".png");
            const std::string where = "output setup " + std::to_string(country);
            dialogfit::ExpectFitsTheScreen(setup.Widget(), where);
            EXPECT_GE(dialogfit::ExpectTextsFit(setup.Widget(), where), 14);
            int checked = 0;
            for (QWidget* child : setup.Widget()->findChildren<QWidget*>()) {
                const std::string where =
                    std::to_string(country) + ": " + child->metaObject()->className();
                if (auto* label = qobject_cast<QLabel*>(child)) {
                    ++checked;
                    // A wrapped text is judged by the height it needs at the label's real width.
                    // The minimum width below catches a single word that is too long to wrap.
                    EXPECT_LE(label->heightForWidth(label->width()), label->height())
                        << where << " " << label->text().toStdString();
                    EXPECT_LE(label->minimumSizeHint().width(), label->width())
                        << where << " " << label->text().toStdString();
                } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
                    ++checked;
                    // The bar's buttons show their label inside their image.
                    const int content =
                        button->text().isEmpty()
                            ? button->iconSize().width()
                            : button->fontMetrics().horizontalAdvance(button->text());
                    // Room kept besides the text: a check box 200 pixels wide has 176 left for its
                    // words, a push button of that width 192.
                    const int indicator = qobject_cast<QCheckBox*>(button) ? 24 : 8;
                    EXPECT_LE(content + indicator, button->width())
                        << where << " " << button->text().toStdString();
                    EXPECT_LE(button->fontMetrics().height() + 4, button->height()) << where;
                }
            }
            // An exact count, so the loop cannot pass by finding nothing. It has to be adapted
            // when a label or button is added or removed.
            EXPECT_EQ(checked, 11) << "headings, labels, buttons, check box, OK and Cancel";
            // Every name of the catalogue, whichever instrument offers it, fits the lists
            // beside their scroll bar.
            auto* list = qobject_cast<QListWidget*>(setup.multiListBox2.Widget());
            // The scroll bar is subtracted whether it is showing or not. With a list of 200
            // pixels, a frame of 1 and a bar of 16, the room is 182 and a name may take 174.
            const int room = list->width() - 2 * list->frameWidth() -
                             list->verticalScrollBar()->sizeHint().width();
            // Goes through the full function table, because the catalogue holds what the TRX 52
            // set up in Settings offers.
            for (const FunctionRow& row : FunctionRows()) {
                const QString name = QString::fromStdString(CodePageToUtf8(RowName(row)));
                EXPECT_LE(list->fontMetrics().horizontalAdvance(name) + 8, room)
                    << country << ": " << name.toStdString();
            }
            return 0;
        });
    }
    QApplication::setFont(previousFont);
}

} // namespace

namespace {

// The keyboard alone: Tab through the controls, Space to mark and to press, Escape and Enter.
TEST_F(SetupTest, WorksWithTheKeyboardAlone) {
    // These runs have no scripted answer: Run waits until a key closes the dialog, so a lost key
    // would otherwise hang the test.
    Watchdog watchdog(60);
    std::vector<std::string> visited;
    bool escaped = false;
    auto operate = [&](bool confirm) {
        // The timer fires once the dialog's own event loop runs, so operate has to be called
        // before RunWith. The flag is captured by copy because the parameter is gone by then; the
        // other captures are locals of the test and still alive.
        QTimer::singleShot(0, [&, confirm] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog && QTest::qWaitForWindowActive(dialog));
            // Looks up the focus anew for each key, so a Tab decides where the next key goes.
            auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
            visited.clear();
            // From OK, once round the dialog.
            for (int i = 0; i < 12; ++i) {
                // Noted before the Tab, so the first entry is OK itself. There are eleven stops,
                // and the twelfth entry is OK again, which shows that the round closes.
                QWidget* focus = QApplication::focusWidget();
                visited.push_back(focus ? focus->metaObject()->className() : "none");
                key(Qt::Key_Tab);
            }
            // Into the available list.
            while (!qobject_cast<QListWidget*>(QApplication::focusWidget()))
                key(Qt::Key_Tab);
            // Return is pressed while a list has the focus, so this also shows that the list lets
            // the key through to OK.
            if (confirm) {
                key(Qt::Key_Return);
                return;
            }
            // Mark its second entry and press ">>".
            key(Qt::Key_Down);
            key(Qt::Key_Space);
            key(Qt::Key_Tab);
            key(Qt::Key_Space);
            // Set just before the last key, as proof that the whole sequence was reached and the
            // dialog was not closed by something else.
            escaped = true;
            key(Qt::Key_Escape);
        });
    };
    const std::string second = catalogue.Entries()[1]->name;
    operate(false);
    EXPECT_FALSE(RunWith(nullptr));
    EXPECT_TRUE(escaped);
    // Leaving with Escape counts as Cancel, yet the function moved by key stays selected.
    EXPECT_EQ(SelectedInOrder(), Names{second});
    // OK, Cancel, the lists and their buttons, the separators, the label, the preview line.
    EXPECT_EQ(visited, (std::vector<std::string>{"QPushButton", "QPushButton", "QListWidget",
                                                 "QPushButton", "QPushButton", "QListWidget",
                                                 "QComboBox", "QComboBox", "QComboBox", "QCheckBox",
                                                 "QPlainTextEdit", "QPushButton"}));
    Settings("[Settings]\r\nItemSeparator=5\r\n");
    operate(true);
    EXPECT_TRUE(RunWith(nullptr));
    EXPECT_EQ(Stored("Settings", "ItemSeparator"), "5");
    // The file had no Label key; OK writes the unchecked box as 0.
    EXPECT_EQ(Stored("Settings", "Label"), "0");
}

} // namespace
