// SPDX-License-Identifier: GPL-3.0-or-later
// The device access layer with trxsim: the serial column, the condition check with its
// question, the download and the filter change the operator makes.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "color/TrxSet.h"
#include "instrument/DeviceAccess.h"
#include "instrument/TRXLib.h"
#include "orbinterface/OrbInterface.h"
#include "platform/StopFlag.h"
#include "tests/instrument/SerialTestSupport.h"
#include "tools/trxsim/Instrument.h"

namespace {

// The operator's conditions (filter, white base, illuminant, temperature, observer) and the
// instrument's (density standard, white base, illuminant, observer, filter) of most cases.
const MeasurementConditions Wanted(1, 1, 2, 65, 0, 2);
// The same conditions as Wanted, but in the instrument's order: the leading 2 is the density
// standard that Wanted holds last, and the closing 1 is the filter that Wanted holds first. The
// Dxx temperature has no place in this list.
const char* const SameAsWanted = "2,1,2,0,1";

// Each case calls Connect, acts through access and then compares Sent() with the exact commands
// expected and the responder's boxes with the exact questions. Both lists grow during a case, so a
// second action is checked against everything since Connect.
class SerialAccess : public SerialTest {
protected:
    SerialAccess() : access(&lib, dir.Path()) {} // no USB instrument below the temp folder
    // The body runs before the members are destroyed, so the USB singleton is closed while lib and
    // access still exist, and its state doesn't reach the next case.
    ~SerialAccess() override { OrbInterface::Close(); }

    // Starts trxsim with these arguments and connects it as COM1.
    void Connect(std::vector<std::string> args) {
        // The simulator must be running before the connection check. PortPath(0) and the 0 given
        // to CheckTRXConnection have to name the same port.
        sim = std::make_unique<SimProcess>(PortPath(0), args);
        ASSERT_TRUE(access.CheckTRXConnection(0));
        // Boxes shown while connecting are dropped. The simulator's command list isn't cleared, so
        // its length is remembered instead and Sent() skips that many entries.
        responder.ClearBoxes();
        connected = sim->Commands().size();
    }
    // The commands since the instrument was connected.
    std::vector<std::string> Sent() const {
        // Both iterators have to come from one container, hence the local copy instead of two
        // calls of Commands().
        auto all = sim->Commands();
        return {all.begin() + static_cast<long>(connected), all.end()};
    }
    // Builds a set for the connected device type and gives it the conditions. The set is local, so
    // anything CheckSettings changes in it is lost; only the result and the traffic can be tested
    // this way.
    bool Check(const MeasurementConditions& conditions) {
        TrxSet wanted(nullptr, static_cast<unsigned long>(access.GetDeviceType()));
        wanted.SetConditions(conditions);
        return access.CheckSettings(wanted);
    }

    // Declared before access, which holds its address: members are destroyed in reverse order, so
    // lib outlives access.
    TRXLib lib;
    DeviceAccess access;
    std::unique_ptr<SimProcess> sim;
    std::size_t connected = 0;
};

// The common start of the box text. It ends with one line break, so a case that appends another
// one expects a blank line before the list of differences.
const std::string Question = "The measurement conditions of the instrument differ from those "
                             "of the program.\n\nPress OK to send these settings to the "
                             "instrument:\n";

TEST_F(SerialAccess, SerialColumnForwardsToTheLibrary) {
    Connect({"--measurements", "1"});
    EXPECT_TRUE(access.IsaTRX());
    EXPECT_FALSE(access.IsaOrbis());
    EXPECT_EQ(access.GetDeviceType(), 0x10);
    EXPECT_EQ(access.GetSWVersion(), 320);
    std::string name;
    EXPECT_EQ(access.GetDeviceName(name), "TRX 62");
    // The call returns the time-out that was in force before, so the second line both proves that
    // 3000 was set and puts 6000 back.
    EXPECT_EQ(access.ChangeTimeOut(3000), 6000);
    EXPECT_EQ(access.ChangeTimeOut(6000), 3000);

    std::uint8_t status = 0, number = 0, flag = 9;
    ASSERT_TRUE(access.NewMeasureRequest(status, number));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(number, 1);
    float colour[3];
    ASSERT_TRUE(access.CRequest(number, 1, colour, flag));
    EXPECT_EQ(colour[2], SimValues::Colour(1, 1, 2));
    float spectrum[36];
    ASSERT_TRUE(access.SpectrumRequest(number, 3, spectrum, flag));
    EXPECT_EQ(spectrum[35], SimValues::Spectrum(1, 35));
    // One command for each of the three requests: the poll, then the colour with measurement 01
    // and argument 01, then the spectrum with measurement 01 and argument 03. The type, version
    // and name queries above add nothing here, so they are answered without traffic.
    EXPECT_EQ(Sent(), (std::vector<std::string>{";07", ";060101", ";050103"}));

    EXPECT_TRUE(access.IsPaperDefined());
    EXPECT_TRUE(access.MeasurePaper());
    EXPECT_EQ(Sent().size(), 3u) << "the paper operations cost no traffic";
    access.CloseDevice();
    EXPECT_FALSE(lib.Port().IsOpen());
    EXPECT_TRUE(responder.Boxes().empty());
}

// The named operations are the generic ones with the codes the instrument knows.
TEST_F(SerialAccess, NamedOperationsSendTheCodesOfTheirGenericOnes) {
    Connect({"--measurements", "1"});
    EXPECT_TRUE(access.SetMeasurementMode(MeasurementMode::Reflectance));
    EXPECT_TRUE(access.SetMeasurementMode(MeasurementMode::Emission));
    EXPECT_TRUE(access.DownloadEmissionCalibrationConditions());
    // The bytes are hexadecimal: 9B is mode 155 and 9D is mode 157. The download carries density
    // standard 2, white base 1, illuminant 3 (D50) and observer 0 (2 degrees).
    EXPECT_EQ(Sent(), (std::vector<std::string>{";4D9B", ";4D9D", ";1602010300"}));
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(SerialAccess, EqualConditionsNeedNoQuestionAndNoDownload) {
    Connect({"--conditions", SameAsWanted});
    EXPECT_TRUE(Check(Wanted));
    // Reading the conditions with ;00 is all that happens; a download would show as ;16.
    EXPECT_EQ(Sent(), std::vector<std::string>{";00"});
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(SerialAccess, DifferentObserverIsAskedAboutAndCancelSendsNothing) {
    Connect({"--conditions", SameAsWanted});
    MeasurementConditions tenDegree = Wanted;
    tenDegree.observer = 1;
    responder.QueueAnswer(RET_CANCEL);
    EXPECT_FALSE(Check(tenDegree));
    EXPECT_EQ(Sent(), std::vector<std::string>{";00"});
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Warning);
    EXPECT_EQ(responder.Boxes()[0].style, WB_OK_CANCEL);
    // The degree sign is the single byte B0. The space after it also ends the hex escape, which
    // would otherwise take in a following hex digit.
    EXPECT_EQ(responder.Boxes()[0].text, Question + "\nObserver: 10\xB0 ");

    // Answered with OK, the operator's conditions go with the instrument's density standard.
    responder.QueueAnswer(RET_OK);
    EXPECT_TRUE(Check(tenDegree));
    // The first ;00 belongs to the cancelled check, the second to this one. The download then
    // holds density standard 2, white base 1, illuminant 2 and the new observer 1.
    EXPECT_EQ(Sent(), (std::vector<std::string>{";00", ";00", ";1602010201"}));
}

TEST_F(SerialAccess, EveryDifferenceIsListed) {
    Connect({"--conditions", "0,0,3,1,1"}); // paper, D50, 10 degrees
    responder.QueueAnswer(RET_CANCEL);
    EXPECT_FALSE(Check(Wanted));
    ASSERT_EQ(responder.Boxes().size(), 1u);
    // The density standard differs too, 0 against the wanted 2, yet it isn't listed: it's no
    // reason for a question. The filter is 1 on both sides.
    EXPECT_EQ(responder.Boxes()[0].text,
              Question + "\nWhite base: Abs \nIlluminant: D65 \nObserver: 2\xB0 ");
}

TEST_F(SerialAccess, LumettaTakesTheConditionsWithoutAQuestion) {
    Connect({"--class", "2", "--table", "--conditions", "2,0,2,0,1"});
    ASSERT_EQ(access.GetDeviceType(), 0x400000);
    EXPECT_TRUE(Check(Wanted));
    // The white base differs, 0 against 1, which would raise a question on the other instrument;
    // here the download with white base 1 follows the read directly.
    EXPECT_EQ(Sent(), (std::vector<std::string>{";00", ";1602010200"}));
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(SerialAccess, OperatorsDxxTemperatureIsSetBeforeTheDownload) {
    Connect({"--conditions", "2,1,16,0,1"}); // Dxx at the instrument's 65
    MeasurementConditions d55 = Wanted;
    d55.illuminant = 16;
    d55.dxxTemperature = 55;
    EXPECT_TRUE(Check(d55));
    // In ;49603700 the byte 37 is 55, the wanted temperature, and in the download 10 is illuminant
    // 16 (Dxx). The download has no field for the temperature, so it has to be sent on its own.
    EXPECT_EQ(Sent(), (std::vector<std::string>{";00", ";4760", ";49603700", ";1602011000"}));
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text, Question + "\nIlluminant: D55 ");

    MeasurementConditions record;
    ASSERT_TRUE(access.ParameterRequest(record));
    EXPECT_EQ(record, MeasurementConditions(1, 1, 16, 65, 0, 2)) << "trxsim keeps D65";
}

TEST_F(SerialAccess, FailedParameterRequestLeavesTheRecord) {
    // The simulator leaves ;00 unanswered. Connecting still succeeds, and the shorter time-out is
    // set afterwards to keep the waiting brief.
    Connect({"--fault", "silence@00"});
    access.ChangeTimeOut(300);
    MeasurementConditions record(5, 0, 3, 50, 1, 4);
    EXPECT_FALSE(access.ParameterRequest(record));
    EXPECT_EQ(record, MeasurementConditions(5, 0, 3, 50, 1, 4));
    EXPECT_FALSE(Check(Wanted));
    auto sent = Sent();
    // Only the absence of a download is checked, because how often ;00 is sent isn't the point:
    // unknown conditions must not lead to a write.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const std::string& command) { return command.starts_with(";16"); }),
              0);
}

TEST_F(SerialAccess, FilterInstructionRepeatsUntilTheOperatorCancels) {
    Connect({"--conditions", SameAsWanted});
    MeasurementConditions polariser = Wanted;
    polariser.filter = 2;
    responder.QueueAnswer(RET_OK); // the instrument still reports no filter afterwards
    responder.QueueAnswer(RET_CANCEL);
    EXPECT_FALSE(Check(polariser));
    // Three reads for two boxes: one by the check itself and one in each round of the filter
    // instruction. The second round comes because the instrument still reports filter 1, not 2.
    EXPECT_EQ(Sent(), (std::vector<std::string>{";00", ";00", ";00"}));
    ASSERT_EQ(responder.Boxes().size(), 2u);
    for (const BoxRecord& box : responder.Boxes()) {
        EXPECT_EQ(box.text, "Please insert the filter Pol into the instrument");
        EXPECT_EQ(box.style, WB_OK_CANCEL);
    }
}

// A stop (the program quitting) ends the check without a question and without traffic.
TEST_F(SerialAccess, AStoppedCheckAsksNothingAndSendsNothing) {
    Connect({"--conditions", SameAsWanted});
    MeasurementConditions polariser = Wanted;
    polariser.filter = 2;
    // The stop flag is shared by the whole process. The lines up to Clear use EXPECT, not ASSERT,
    // so that a failure can't skip it and leave later cases stopped.
    InstrumentStop().Request();
    EXPECT_FALSE(Check(polariser));
    EXPECT_FALSE(access.AskForFilterChange(2));
    InstrumentStop().Clear();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(SerialAccess, FilterChangeOnALumettaWithTableMeasuresTheWhite) {
    Connect({"--class", "2", "--table", "--conditions", "2,0,2,0,1"}); // paper white base
    responder.QueueAnswer(RET_OK);
    responder.QueueAnswer(RET_CANCEL);
    EXPECT_FALSE(access.AskForFilterChange(2));
    // The mode is 156 (table mode on) in trxsim.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          ";00", ";5B9B", ";1602010200", ";D00D00", ";D00500", ";D00600", ";D004",
                          ";21", ";D003", ";D000006400C800", ";D00D01", ";1602000200", ";00"}));
    ASSERT_EQ(responder.Boxes().size(), 2u);
    EXPECT_EQ(responder.Boxes()[0].text, "Please insert the filter Pol into the instrument");
}

TEST_F(SerialAccess, LumettaWithoutTableGetsTheWhiteStepInTheInstruction) {
    Connect({"--class", "2", "--conditions", "2,1,2,0,1"});
    responder.QueueAnswer(RET_CANCEL);
    // Without a table the operator has to place the instrument, so the white step is part of the
    // text. Cancelling ends it after the one read, with no white measurement.
    EXPECT_FALSE(access.AskForFilterChange(5));
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text,
              "1. Please insert the filter UV into the instrument !\n\n2. Then put the "
              "instrument on its white standard and press OK: the white is measured again.");
    EXPECT_EQ(Sent(), std::vector<std::string>{";00"});
}

TEST_F(SerialAccess, ViseonSetsItsFilterAndOnlyReports) {
    Connect({"--class", "6", "--name", "Viseon", "--conditions", SameAsWanted});
    MeasurementConditions polariser = Wanted;
    polariser.filter = 2;
    EXPECT_TRUE(Check(polariser));
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].style, WB_OK);
    EXPECT_EQ(responder.Boxes()[0].text, Question + "Filter set on the instrument: Pol ");
    auto sent = Sent();
    // B2 is followed by the filter code 02. The download must come last, and it's sent although
    // the filter is the only difference. The box offers just OK, so there is nothing to refuse.
    EXPECT_NE(std::find(sent.begin(), sent.end(), ";B202"), sent.end());
    EXPECT_EQ(sent.back(), ";1602010200");
}

} // namespace
