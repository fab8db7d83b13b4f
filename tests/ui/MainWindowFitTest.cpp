// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at its default size, in the program's font, in English and German: every text
// the status bar shows and every cell of the measurement list shows whole, and the window fits
// the screen. With TARVOLIN_SCREENSHOTS naming a folder it saves the window with the longest
// status text as mainwindow-COUNTRY.png.

#include "app/MeasurementDesk.h"
#include "app/MyWorkWindow.h"
#include "color/OutputSteps.h"
#include "journal/Journal.h"
#include "platform/Application.h"
#include "session/FirstUseTexts.h"
#include "session/SessionTexts.h"
#include "tests/ui/SettingsDialogFixture.h"
#include "text/Text.h"

#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>
// After the program's headers: Qt's keyword macros would spoil them.
#include "tests/ui/DialogFit.h"

namespace {

class MainWindowFit : public SettingsDialogFixture {};

// One measurement in each state the list names, from the longest instrument name.
std::vector<MeasurementRecord> RecordsInEveryState() {
    std::vector<MeasurementRecord> records;
    const TypingState states[] = {TypingState::Waiting, TypingState::Typing, TypingState::Typed,
                                  TypingState::Stopped, TypingState::NotTyped};
    for (TypingState state : states) {
        MeasurementRecord record;
        record.receivedLocal = "2026-12-19 18:03:04";
        record.instrument.name = "Lumetta+Scan";
        record.steps = {TextStep("52.31"), TextStep("-1.07"), TextStep("3.94"), BlockStep()};
        record.state = state;
        record.stepsTyped = 2;
        records.push_back(record);
    }
    records.back().typedAgain = 12;
    records.back().complete = false;
    records.front().complete = false;
    return records;
}

// What the session and the typing queue put into the status bar, with long arguments: a port
// of the last number, a device path of a USB adapter, two function names, two-digit counts.
std::vector<std::string> StatusTexts() {
    const TextSegment session(SessionTexts::Group);
    const TextSegment firstUse(FirstUseTexts::Group);
    const TextSegment queue("TypingQueue");
    return {
        FillIn(session[SessionTexts::FunctionsLeftEmpty], {"CIE Lab, Hunter dLab dE"}),
        FillIn(session[SessionTexts::StoppedAnswering], {"COM4"}),
        FillIn(session[SessionTexts::LookingOnPort],
               {"COM4", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"}),
        FillIn(session[SessionTexts::NoInstrumentFound], {"COM1", "COM4"}),
        session[SessionTexts::NotConnected],
        firstUse[FirstUseTexts::SearchStopped],
        queue[0],
        FillIn(queue[1], {"12"}),
        FillIn(queue[1], {"12"}) + " " + FillIn(queue[2], {"12"}),
    };
}

TEST_F(MainWindowFit, StatusTextsAndListCellsShowWhole) {
    const QFont previousFont = QApplication::font();
    for (const char* language : {"0", "1"}) {
        Start(std::string("[Settings]\r\nlanguage=") + language + "\r\n");
        for (const char* group : {"Device", "TRXLib", "FRBSTR"})
            app.LoadTextGroup(group);
        app.BuildMenus();
        const std::string country = *language == '0' ? "1" : "49";
        {
            MyWorkWindow window(dir.File("journal-" + country + ".db"));
            MeasurementDesk& desk = window.GetDesk();
            Journal& journal = desk.GetJournal();
            for (const MeasurementRecord& record : RecordsInEveryState()) {
                const long long id = journal.Add(record);
                ASSERT_GT(id, 0);
                ASSERT_TRUE(journal.SetState(id, record.state, record.stepsTyped));
                for (int again = 0; again < record.typedAgain; ++again)
                    ASSERT_TRUE(journal.CountTypedAgain(id));
            }
            desk.GetList().Reload();

            SessionState state;
            state.modeText = TextSegment("TarvolinGeneralSettings")[6]; // transmission
            state.conditionsText = "Pap D65 10\xB0 ANSI T Pol";
            std::string longest;
            for (const std::string& text : StatusTexts()) {
                SCOPED_TRACE(country + ": " + text);
                state.messageText = text;
                window.ShowState(state);
                QApplication::processEvents();
                const std::string where = "main window " + country;
                dialogfit::ExpectFitsTheScreen(window.Widget(), where);
                EXPECT_GE(dialogfit::ExpectTextsFit(window.Widget(), where), 5)
                    << "the status fields, the message line and the list";
                if (text.size() > longest.size())
                    longest = text;
            }
            if (const char* folder = std::getenv("TARVOLIN_SCREENSHOTS")) {
                state.messageText = longest;
                window.ShowState(state);
                QApplication::processEvents();
                EXPECT_TRUE(window.Widget()->grab().save(QString(folder) + "/mainwindow-" +
                                                         QString::fromStdString(country) + ".png"));
            }
        }
        app.DestroyMenus();
        app.ExitFramework();
    }
    QApplication::setFont(previousFont);
}

} // namespace
