// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Manual.h"
#include "platform/Application.h"
#include "platform/HelpWindow.h"
#include "platform/Misc.h"
#include "platform/Responder.h"
#include "platform/Dialogs.h"
#include "platform/TextControls.h"
#include "platform/WindowBase.h"
#include "text/Text.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

// Opens the manual through the same call the program uses and looks at the real help window, its
// text and its parent, and at the boxes shown when opening fails. A test loads a language, hands a
// Help object with the file's path to the application and then calls ShowManual. The help window,
// the help key's handler and the texts are not owned by the fixture, so they are cleared after
// each test.
class ManualTest : public testing::Test {
protected:
    void TearDown() override {
        CloseHelpWindow();
        // The handler set by the help key test refers to a counter local to that test, so it must
        // not stay installed.
        SetHelpKeyHandler(nullptr);
        // The tests pass in pointers to Help objects of their own, which the application must not
        // keep.
        app.ChangeHelp(nullptr);
        Text::FreeResources();
    }
    // Releases the old texts first, so that a test can switch languages several times.
    void Language(int country) {
        Text::FreeResources();
        Text::LoadText(TARVOLIN_SOURCE_DIR "/lng/TRVL", static_cast<unsigned short>(country));
    }
    Application app;
    ScriptedResponder responder;
};

// The staged manual of each language opens in the help window and covers every topic.
TEST_F(ManualTest, EachLanguageOpensItsManualWithEveryTopic) {
    for (auto [country, title, journal] : {std::tuple{1, "Tarvolin manual", "Type again"},
                                           std::tuple{49, "Tarvolin-Handbuch", "Erneut tippen"}}) {
        SCOPED_TRACE(country);
        Language(country);
        // The country code is part of the file name, which gives TRVL1.html and TRVL49.html.
        const std::string file =
            std::string(TARVOLIN_STAGE_DIR "/DOC/TRVL") + std::to_string(country) + ".html";
        Help help(file);
        app.ChangeHelp(&help);
        // The checks below read the window, so the test ends here if it did not open.
        ASSERT_TRUE(ShowManual());
        EXPECT_TRUE(responder.Boxes().empty());
        EXPECT_TRUE(IsHelpWindowShown());
        EXPECT_EQ(HelpWindowFile(), file);
        EXPECT_EQ(HelpWindowTitle(), title);
        int browsers = 0;
        // The help window is a top-level widget, so it is found by its type among all of them.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QTextBrowser*>(top)) {
                ++browsers;
                // Plain text, so that markup inside a phrase cannot hide it from the search.
                const QString text = shown->document()->toPlainText();
                EXPECT_TRUE(text.contains(QString::fromUtf8(journal))) << "the journal's buttons";
                EXPECT_TRUE(text.contains("F1"));
                // The jump targets are looked up in the HTML as name="first" and so on, because
                // they do not appear in the plain text.
                for (const char* anchor :
                     {"first", "values", "ports", "languages", "journal", "trouble"})
                    EXPECT_TRUE(shown->toHtml().contains(QString("name=\"%1\"").arg(anchor)))
                        << anchor;
            }
        EXPECT_EQ(browsers, 1) << "one help window";
        // Without closing here, the next pass could find the window of the previous language as
        // well and count two.
        CloseHelpWindow();
        // The Help object ends with this pass, so the application has to let go of it first.
        app.ChangeHelp(nullptr);
    }
}

// A manual that is not there: a box names the file, the reason and what to do; no window.
TEST_F(ManualTest, AMissingManualIsSaidInABox) {
    Language(1);
    Help help("/nonexistent/DOC/TRVL1.html");
    app.ChangeHelp(&help);
    EXPECT_FALSE(ShowManual());
    EXPECT_FALSE(IsHelpWindowShown());
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Error);
    const std::string& text = responder.Boxes()[0].text;
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the text begins with these lines.
    EXPECT_EQ(text.rfind("The manual cannot be opened:\n/nonexistent/DOC/TRVL1.html\n\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("No such file"), std::string::npos) << text;
    EXPECT_NE(text.find("Reinstall Tarvolin"), std::string::npos) << text;
}

// A modal dialog blocks every window but its own: the manual opened from inside one belongs to
// it, so that it can be read and scrolled.
TEST_F(ManualTest, FromInsideAModalDialogTheManualBelongsToIt) {
    Language(1);
    Help help(TARVOLIN_STAGE_DIR "/DOC/TRVL1.html");
    app.ChangeHelp(&help);
    QDialog dialog;
    QWidget* owner = nullptr;
    // exec blocks until the dialog is closed, so the work is queued beforehand and runs once the
    // dialog's event loop has started.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(ShowManual());
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QTextBrowser*>(top) && top->isVisible())
                owner = top->parentWidget();
        // Ends exec; without it the test would never get past that call.
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(owner, &dialog);
}

// F1 in any window of the program reaches the help key's handler, once per press.
TEST_F(ManualTest, TheHelpKeyWorksInEveryWindow) {
    int presses = 0;
    SetHelpKeyHandler([&] { ++presses; });
    WorkWindow main;
    Edit field(&main);
    field.Show();
    main.Show();
    // The key goes to the field, not to its window. One press must count once even though both
    // belong to the same window.
    QTest::keyClick(field.Widget(), Qt::Key_F1);
    EXPECT_EQ(presses, 1);
    ModelessDialog other(nullptr);
    other.Show();
    QTest::keyClick(other.Widget(), Qt::Key_F1);
    EXPECT_EQ(presses, 2);
    // Another function key must not reach the handler.
    QTest::keyClick(field.Widget(), Qt::Key_F2);
    EXPECT_EQ(presses, 2);
    SetHelpKeyHandler(nullptr);
    QTest::keyClick(field.Widget(), Qt::Key_F1);
    EXPECT_EQ(presses, 2) << "removed";
}

} // namespace
