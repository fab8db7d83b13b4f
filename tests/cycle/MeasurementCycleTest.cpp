// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement cycle of the main window against trxsim, driven by its own timer, typing on
// the recording back-end.

#include "app/MeasurementDesk.h"
#include "app/UserEvents.h"
#include "catalogue/FunctionCatalogue.h"
#include "color/ValueText.h"
#include "platform/Application.h"
#include "platform/Misc.h"
#include "platform/ProgramSettings.h"
#include "platform/Tick.h"
#include "tests/app/WorkWindowFixture.h"
#include "tests/cycle/RecordedText.h"
#include "text/Text.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

// Qt headers after ours: its "slots" would spoil them.
#include "tests/keyboard/ActivateWindow.h"

namespace {

// Records keys, and can act once while the first key of a run is typed.
class Keyboard : public RecordingKeyboard {
public:
    void KeyEvent(unsigned char virtualKey, bool keyUp) override {
        RecordingKeyboard::KeyEvent(virtualKey, keyUp);
        if (auto act = std::exchange(onFirstKey, nullptr))
            act();
    }
    std::function<void()> onFirstKey;
};

// Text index of group "MyWorkWindow" in the English language file, read before the program
// loads it: the names of functions that come from the language.
std::string WorkWindowText(int index) {
    std::istringstream file(ReadFile(std::string(TARVOLIN_SOURCE_DIR) + "/lng/TRVL1.lng"));
    bool inside = false;
    int n = 0;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("{", 0) == 0)
            inside = line == "{MyWorkWindow}";
        else if (inside && line.rfind("[", 0) == 0 && n++ == index)
            return line.substr(1, line.rfind(']') - 1);
    }
    return {};
}

struct Functions {
    std::vector<std::string> names; // in output order
};

class Cycle : public MainWindow {
protected:
    Cycle() {
        SetKeyboardBackend(&keyboard);
        Sound::SetBeepHandler([this] { ++beeps; });
    }
    ~Cycle() override {
        Sound::SetBeepHandler({});
        SetKeyboardBackend(nullptr);
    }

    // trxsim on COM1 with these arguments, the functions selected in this order, and the main
    // window connected to it; Tab between values, ";" after a function, Enter after the block.
    void Start(const std::vector<std::string>& simArguments, const Functions& functions,
               int deviceClass = 0) {
        Set("Port", "0");
        Set("DeviceClass", std::to_string(deviceClass));
        Set("ItemSeparator", "5");
        Set("FunctionSeparator", "3");
        Set("BlockSeparator", "0");
        selected = functions.names;
        for (std::size_t i = 0; i < functions.names.size(); ++i) {
            WriteProgramSetting("Functions", functions.names[i], "1");
            WriteProgramSetting("FunctionsPosInList", functions.names[i], std::to_string(i));
        }
        Sim(0, simArguments);
        Open();
        window->Hide(); // nothing is typed while a window of ours is active
        ASSERT_TRUE(window->IsConnected());
        keyboard.Clear();
        beeps = 0;
    }
    // Lets the timer run the cycle until the blocks have been typed (each ends with Enter), then
    // a little longer, for anything typed twice.
    void RunUntilBlocks(int blocks, unsigned long moreMs = 1500) {
        for (int i = 0; i < 400 && Blocks() < blocks; ++i)
            WaitMilliseconds(50);
        WaitMilliseconds(moreMs);
    }
    int Blocks() const {
        const std::string typed = Typed();
        return static_cast<int>(std::count(typed.begin(), typed.end(), '\n'));
    }
    std::string Typed() const { return RecordedText(keyboard.Events()); }
    // Closes the window and the instrument, and forgets the choice of functions.
    void Restart() {
        Close();
        for (const std::string& name : selected)
            WriteProgramSetting("Functions", name, "0");
        app.DestroyMenus();
        app.ExitFramework();
        OpenProgramSettings(dir.File("Tarvolin.ini"));
        sims.clear();
    }
    int Polls() const {
        const auto commands = sims.front()->Commands();
        return static_cast<int>(std::count(commands.begin(), commands.end(), ";07"));
    }

    Keyboard keyboard;
    int beeps = 0;
    std::vector<std::string> selected;
};

TEST_F(Cycle, NoFunctionSelectedTypesOnlyTheBlockSeparatorAndBeeps) {
    Start({"--measurements", "1"}, {});
    RunUntilBlocks(1);
    EXPECT_EQ(Typed(), "\n");
    EXPECT_EQ(beeps, 1);
}

// trxsim's spectrum of measurement 1 as the spectral function types it.
std::string SpectrumLine() {
    std::string line;
    for (int i = 0; i < 36; ++i)
        line.append(i ? "\t" : "").append(FormatNumber(0.01f * static_cast<float>(i + 1), 4, '.'));
    return line;
}

struct OutputCase {
    std::vector<std::string> sim;
    Functions functions;
    std::string typed;
};

TEST_F(Cycle, SelectedFunctionsInTheirOrder) {
    const OutputCase cases[] = {
        // trxsim's measurement 1: colour n + system/4 + i; differences are asked against the
        // reference (64): formula - (i + 64)/2, with the total for CIE dLab dE.
        {{"--measurements", "1"},
         {{"CIE dLab dE", "CIE Lab"}},
         "-31.00\t-31.50\t-32.00\t-32.50;1.25\t2.25\t3.25;\n"},
        // The channel the instrument chose (2, M), its letter and its density.
        {{"--measurements", "1", "--name", "TRX 52", "--channel", "2"},
         {{WorkWindowText(26)}},
         "M\t1.00;\n"},
        // Indices: 100 - (n + index); a difference index is asked against the reference (64).
        {{"--measurements", "1", "--name", "TRX 52"},
         {{"dE CMC", WorkWindowText(6) + "CIE"}},
         "19.00;99.00;\n"},
        // The 36 values of the measured curve, 0.01 (i + n).
        {{"--measurements", "1"}, {{WorkWindowText(4) + "R"}}, SpectrumLine() + ";\n"},
        // The densitometer's dot area of patch 3 on channel B, as a whole percentage.
        {{"--measurements", "1", "--name", "Q48C", "--class", "1", "--sequence", "234,3,41.6"},
         {{WorkWindowText(9)}},
         "Dot area B 3\t42;\n"},
    };
    for (const OutputCase& c : cases) {
        Start(c.sim, c.functions);
        RunUntilBlocks(1);
        EXPECT_EQ(Typed(), c.typed) << c.functions.names.front();
        EXPECT_EQ(beeps, 1);
        Restart();
    }
}

TEST_F(Cycle, ALabelStaysWhenItsFunctionTypesNothing) {
    Set("Label", "1");
    Start({"--measurements", "1"}, {{"CIE dLab dE", "CIE Lab"}});
    // A difference formula that gives no values, set where the cycle reads it.
    session->Submit([this] { session->Functions().FindByName("CIE dLab dE")->code = 8; });
    Settle();
    RunUntilBlocks(1);
    EXPECT_EQ(Typed(), "CIE dLab dE\tCIE Lab\t1.25\t2.25\t3.25;\n");
}

TEST_F(Cycle, ConditionsInUpperCaseThenDateAndTime) {
    Start({"--measurements", "1"}, {{WorkWindowText(1), WorkWindowText(29)}});
    RunUntilBlocks(1);
    EXPECT_TRUE(std::regex_match(Typed(), std::regex("ABS\tD65\t2\tDIN\tPOL;"
                                                     "[0-9]{2,4}[./-][0-9]{2}[./-][0-9]{2,4}\t"
                                                     "[0-9]{2}:[0-9]{2}:[0-9]{2};\n")))
        << Typed();
}

TEST_F(Cycle, StoredMeasurementsComeOutOnceEachInOrderAlsoWithACommandWhileTyping) {
    Start({"--measurements", "3"}, {{"CIE Lab"}});
    // The command waits for the device lock, which the cycle holds while it types.
    keyboard.onFirstKey = [] { Application::Get()->PostUserEvent(UserEvents::PortSetup); };
    RunUntilBlocks(3);
    EXPECT_EQ(Typed(), "1.25\t2.25\t3.25;\n2.25\t3.25\t4.25;\n3.25\t4.25\t5.25;\n");
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(session->portSetups, 1);
}

TEST_F(Cycle, AMeasurementWaitsWhileOurWindowIsActiveAndIsTypedOnceAfterwards) {
    Start({}, {{"CIE Lab"}});
    ASSERT_TRUE(ActivateWindow(*window->Widget()));
    ASSERT_TRUE(IsOwnWindowActive());
    sims.front()->Measure();
    WaitMilliseconds(2500);
    EXPECT_EQ(Typed(), "");
    EXPECT_EQ(beeps, 0);
    const int polls = Polls();
    WaitMilliseconds(1500);
    EXPECT_GT(Polls(), polls) << "the session goes on polling while the block waits";

    window->Hide();
    RunUntilBlocks(1);
    EXPECT_EQ(Typed(), "1.25\t2.25\t3.25;\n");
    EXPECT_EQ(beeps, 1);
}

TEST_F(Cycle, MeasurementsMadeWhileOurWindowIsActiveArriveInOrderWithTheirOwnTimes) {
    Start({}, {{"CIE Lab", WorkWindowText(29)}});
    ASSERT_TRUE(ActivateWindow(*window->Widget()));
    ASSERT_TRUE(IsOwnWindowActive());
    // Far enough apart that each reaches the program in a second of its own.
    for (int i = 0; i < 3; ++i) {
        sims.front()->Measure();
        WaitMilliseconds(2100);
    }
    EXPECT_EQ(Typed(), "");
    EXPECT_EQ(window->GetDesk().GetQueue().Waiting(), 3u);

    window->Hide();
    RunUntilBlocks(3);
    const std::regex block("([0-9.]+)\t([0-9.]+)\t([0-9.]+);[^\t]+\t([0-9:]{8});");
    std::vector<std::string> values, times;
    std::istringstream typed(Typed());
    for (std::string line; std::getline(typed, line);) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, block)) << line;
        values.push_back(match[1]);
        times.push_back(match[4]);
    }
    ASSERT_EQ(values.size(), 3u) << Typed();
    EXPECT_EQ(values, (std::vector<std::string>{"1.25", "2.25", "3.25"})) << "in order, once";
    // Typed in one go, yet each carries the time it reached the program (same day, so the
    // texts compare as the times do).
    EXPECT_LT(times[0], times[1]);
    EXPECT_LT(times[1], times[2]);

    // The journal holds the three, typed, with the moments they reached the program.
    const std::vector<MeasurementRecord> rows = window->GetDesk().GetJournal().Page(0, 3);
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MeasurementRecord& row = rows[2 - i]; // newest first
        EXPECT_EQ(row.state, TypingState::Typed);
        EXPECT_EQ(row.instrument.connection, PortPath(0));
        ASSERT_EQ(row.functions.size(), 2u);
        EXPECT_EQ(row.functions[0].name, "CIE Lab");
        EXPECT_EQ(row.functions[0].rawValues.size(), 3u);
        EXPECT_NE(row.receivedLocal.find(times[i]), std::string::npos)
            << row.receivedLocal << " typed " << times[i];
    }
    EXPECT_LT(rows[2].receivedUtcMs + 1500, rows[1].receivedUtcMs);
    EXPECT_LT(rows[1].receivedUtcMs + 1500, rows[0].receivedUtcMs);
}

TEST_F(Cycle, FiveFailedPollsInARowDisconnectFourAndASuccessDoNot) {
    // Polls answered with garbage, then a poll that reports the measurement made after them.
    Start({"--fault", "garbage@07*4"}, {{"CIE Lab"}});
    for (int i = 0; i < 200 && Polls() < 5; ++i)
        WaitMilliseconds(50);
    sims.front()->Measure();
    RunUntilBlocks(1);
    EXPECT_TRUE(window->IsConnected());
    EXPECT_EQ(Typed(), "1.25\t2.25\t3.25;\n");
    Restart();

    Start({"--measurements", "1", "--fault", "garbage@07"}, {{"CIE Lab"}});
    for (int i = 0; i < 300 && window->IsConnected(); ++i)
        WaitMilliseconds(50);
    EXPECT_FALSE(window->IsConnected());
    EXPECT_FALSE(window->IsMeasurementTimerRunning());
    EXPECT_EQ(Polls(), 5);
    EXPECT_EQ(Typed(), "");
    // The disconnect is said, with the port's name, and heard.
    WaitMilliseconds(200);
    EXPECT_EQ(window->Shown().messageText,
              "The instrument stopped answering on COM1: disconnected. Button 1 connects again.");
    EXPECT_EQ(beeps, 1);
}

struct FailedRequestCase {
    std::string fault;
    std::string typed;
    std::string status;
};

TEST_F(Cycle, ARequestIsAskedTwiceAndThenTypesEmptyCellsSoTheRowKeepsItsColumns) {
    // The colour request (06) answered with garbage always, which leaves its cells empty; and
    // once, which the second request makes good.
    const FailedRequestCase cases[] = {
        {"garbage@06", "\t\t;-31.00\t-31.50\t-32.00\t-32.50;\n",
         "CIE Lab: the instrument did not answer; its cells were left empty."},
        {"garbage@06*1", "1.25\t2.25\t3.25;-31.00\t-31.50\t-32.00\t-32.50;\n", ""},
    };
    for (const FailedRequestCase& c : cases) {
        Start({"--measurements", "1", "--fault", c.fault}, {{"CIE Lab", "CIE dLab dE"}});
        RunUntilBlocks(1);
        EXPECT_EQ(Typed(), c.typed) << c.fault;
        EXPECT_EQ(window->Shown().messageText, c.status) << c.fault;
        EXPECT_TRUE(window->IsConnected()) << c.fault;
        // The journal marks the measurement whose cells were left empty.
        const auto rows = window->GetDesk().GetJournal().Page(0, 1);
        ASSERT_EQ(rows.size(), 1u) << c.fault;
        EXPECT_EQ(rows[0].complete, c.status.empty()) << c.fault;
        Restart();
    }
}

struct SlowPollCase {
    int version;
    int pollsUntilFetched;
};

TEST_F(Cycle, OldLumettaFirmwareGivesUpThePollSoonerAndOnlyThePoll) {
    // The poll and the colour request are each answered 4.5 s late: after the old firmware's
    // poll time-out, within the normal one.
    const SlowPollCase cases[] = {{112, 2}, {113, 1}};
    for (const SlowPollCase& c : cases) {
        Start({"--class", "2", "--version", std::to_string(c.version), "--measurements", "1",
               "--delay", "4500@07*1", "--delay", "4500@06*1"},
              {{"CIE Lab"}});
        RunUntilBlocks(1);
        // The late colour values still came: the normal time-out was back after the poll.
        EXPECT_EQ(Typed(), "1.25\t2.25\t3.25;\n") << c.version;
        // The old firmware's first poll gave up, so the late reply served the next one.
        const auto commands = sims.front()->Commands();
        const auto firstPoll = std::find(commands.begin(), commands.end(), ";07");
        const auto colour = std::find_if(firstPoll, commands.end(), [](const std::string& line) {
            return line.rfind(";06", 0) == 0;
        });
        EXPECT_EQ(std::count(firstPoll, colour, ";07"), c.pollsUntilFetched) << c.version;
        Restart();
    }
}

TEST_F(Cycle, PulledMidBlockTheBlockEndsOnceThePollsGiveUpAndReconnectingResumes) {
    // The cable comes out in the middle of the answer to the difference request.
    Start({"--measurements", "1", "--fault", "unplug@27"}, {{"CIE Lab", "CIE dLab dE"}});
    for (int i = 0; i < 1200 && window->IsConnected(); ++i)
        WaitMilliseconds(50);
    EXPECT_FALSE(window->IsConnected());
    // The difference, asked twice, left its four cells empty.
    EXPECT_EQ(Typed(), "1.25\t2.25\t3.25;\t\t\t;\n");
    // The block's beep and the disconnect's.
    EXPECT_EQ(beeps, 2);
    const auto incomplete = window->GetDesk().GetJournal().Page(0, 1);
    ASSERT_EQ(incomplete.size(), 1u);
    EXPECT_FALSE(incomplete[0].complete);
    EXPECT_EQ(incomplete[0].functions.at(1).rawValues.size(), 0u);
    EXPECT_EQ(MeasurementList::StateText(incomplete[0]), "typed; a request failed, values missing");

    // Plugged in again; button 1 connects.
    sims.clear();
    Sim(0, {"--measurements", "1"});
    Run(SessionCommand::ToggleConnection);
    ASSERT_TRUE(window->IsConnected());
    keyboard.Clear();
    RunUntilBlocks(1);
    EXPECT_EQ(Typed(), "1.25\t2.25\t3.25;-31.00\t-31.50\t-32.00\t-32.50;\n");
    const auto whole = window->GetDesk().GetJournal().Page(0, 1);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_TRUE(whole[0].complete);
}

struct PrintoutCase {
    int code;
    std::string typed;
};

TEST_F(Cycle, PrintoutModeTypesTheInstrumentsLine) {
    const PrintoutCase cases[] = {
        {1, "L*\t52.31\ta*\t-1.20\tb*\t3.4\t;"},
        {2, "52.31\t-1.20\t3.4\t;"},
    };
    for (const PrintoutCase& c : cases) {
        Start({"--rate", "1200", "--printout", "L* 52.31 a*-1.20;b* 3.4%", "--interval", "1000"},
              {{WorkWindowText(23 + c.code)}}, 1);
        for (int i = 0; i < 100 && Typed().size() < c.typed.size(); ++i)
            WaitMilliseconds(50);
        EXPECT_EQ(Typed().substr(0, c.typed.size()), c.typed) << c.code;
        EXPECT_GE(beeps, 1);
        Restart();
    }
}

TEST_F(Cycle, APrintoutOfControlCharactersTypesNothingAndDoesNotBeep) {
    Start({"--rate", "1200", "--printout", "\x01\x02;", "--interval", "500"},
          {{WorkWindowText(24)}}, 1);
    WaitMilliseconds(3000);
    EXPECT_EQ(Typed(), "");
    EXPECT_EQ(beeps, 0);
}

} // namespace

namespace {

// The colour name is worked out from the spectrum that the spectrum function types: one
// spectrum request serves both.
TEST_F(Cycle, ColourNameAndSpectrumShareOneSpectrumRequest) {
    Start({"--class", "2", "--name", "Lumetta", "--measurements", "1"},
          {{"Colour name", "Spectrum R"}});
    RunUntilBlocks(1);
    const std::string typed = Typed();
    ASSERT_EQ(Blocks(), 1) << typed;
    // The name and its function separator, then 36 values.
    EXPECT_EQ(std::count(typed.begin(), typed.end(), ';'), 2) << typed;
    EXPECT_EQ(std::count(typed.begin(), typed.end(), '\t'), 35) << typed;
    const auto commands = sims.front()->Commands();
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const std::string& line) { return line.rfind(";05", 0) == 0; }),
              1);
}

} // namespace
