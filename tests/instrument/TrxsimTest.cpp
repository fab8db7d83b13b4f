// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol against the simulated instrument: link search, identification, values, status
// bytes, scanning table, printout and faults.

#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "instrument/TRXLib.h"
#include "tests/instrument/SerialTestSupport.h"
#include "tools/trxsim/Instrument.h"

namespace {

using TrxsimTest = SerialTest;

// Keeps whole log lines, so that rate and preamble length can be compared along with the order of
// the probes.
std::vector<std::string> Probes(const SimProcess& sim) {
    std::vector<std::string> probes;
    for (const auto& line : sim.Log())
        if (line.find(";D024") != std::string::npos)
            probes.push_back(line);
    return probes;
}

// Compares whole entries: ";4D1" would not match ";4D1E".
bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(TrxsimTest, SearchFindsTheInstrumentAtItsRateAndIdentifiesIt) {
    SimProcess sim(PortPath(0), {"--rate", "19200", "--name", "TRX 62", "--version", "320"});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    // The preamble is the rate divided by 64, rounded down: 9600 gives 150, 1200 gives 18 (from
    // 18.75) and 19200 gives 300. The list ends at 19200, so no further rate is probed once the
    // instrument has answered.
    EXPECT_EQ(Probes(sim),
              (std::vector<std::string>{"9600 150 ;D024", "1200 18 ;D024", "19200 300 ;D024"}));
    EXPECT_EQ(lib.Port().BaudRate(), 19200u);
    EXPECT_EQ(lib.DeviceName(), "TRX 62") << "the first ten of the 18 name characters, unpadded";
    EXPECT_EQ(lib.SoftwareVersion(), 320);
    EXPECT_EQ(lib.DeviceTypeCode(), 0x10);
    EXPECT_EQ(lib.WakeState(), 1) << "a TRX keeps getting the wake-up run";
    EXPECT_EQ(lib.ReplyTimeout(), 6000);
    auto commands = sim.Commands();
    for (const char* expected : {";4D01", ";4D03", ";4D09", ";4D17", ";4D1E"})
        EXPECT_TRUE(Contains(commands, expected)) << expected;
    EXPECT_TRUE(responder.Boxes().empty());
}

// Walks the whole list of rates against an instrument that stays silent, and so fixes both the
// order of the probes and the point at which the search gives up.
TEST_F(TrxsimTest, SearchGivesUpWithThePortClosedWhenNothingAnswers) {
    SimProcess sim(PortPath(0), {"--fault", "silence"});
    TRXLib lib;
    EXPECT_FALSE(lib.CheckPort(0));
    EXPECT_FALSE(lib.Port().IsOpen());
    std::vector<std::string> expected;
    // This is the order of the search, not a sorted list. The expected preamble again comes from
    // whole-number division, so 28800 gives 450 and 110 gives just 1.
    for (const char* rate : {"9600", "1200", "19200", "28800", "38400", "57600", "4800", "2400",
                             "600", "300", "150", "110"})
        expected.push_back(std::string(rate) + " " + std::to_string(std::stoul(rate) / 64) +
                           " ;D024");
    EXPECT_EQ(Probes(sim), expected);
    // Then the alternative probe at 9600 with the longer wake-up run.
    EXPECT_EQ(sim.Log().back(), "9600 100 ;2B");
    // Twelve rates with one probe each and the single alternative probe make 13, so no rate is
    // tried twice.
    EXPECT_EQ(sim.Log().size(), 13u);
    EXPECT_TRUE(responder.Boxes().empty());
}

// An instrument started with --old still has to pass the search. It ends up with version 100 and a
// fixed name, and the user gets a box in place of the ;4D1E command.
TEST_F(TrxsimTest, OldInstrumentIsATRX140AndAsksForTheReportSwitch) {
    SimProcess sim(PortPath(0), {"--old"});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    EXPECT_EQ(lib.SoftwareVersion(), 100);
    EXPECT_TRUE(lib.IsaTRX());
    EXPECT_EQ(lib.DeviceName(), "TRX 140");
    EXPECT_EQ(lib.DeviceTypeCode(), 0x10000);
    // Stops here if no box came, because the next check reads the first one.
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text,
              "Please set the report switch of the instrument to 'ON' by hand.\n"
              "This instrument cannot be switched by the program.");
    EXPECT_FALSE(Contains(sim.Commands(), ";4D1E"));
}

// Tests both sides of the limit. Version 311 gets ;4D1E and ;4D1F with no box, while 310 gets
// neither command and the user is asked by a box instead.
TEST_F(TrxsimTest, ReportSwitchIsSentFromVersion311On) {
    for (int version : {310, 311}) {
        SimProcess sim(PortPath(0), {"--version", std::to_string(version)});
        TRXLib lib;
        // The responder belongs to the fixture and outlives a pass, so boxes from the previous
        // version have to go before they are counted.
        responder.ClearBoxes();
        ASSERT_TRUE(lib.CheckPort(0));
        bool sent = Contains(sim.Commands(), ";4D1E");
        EXPECT_EQ(sent, version == 311) << version;
        EXPECT_EQ(responder.Boxes().size(), version == 311 ? 0u : 1u) << version;

        // Counted before the call, to show that with version 310 switching off puts nothing at all
        // on the line.
        std::size_t before = sim.Commands().size();
        EXPECT_FALSE(lib.SetReportSwitch(false)) << "never reports success";
        EXPECT_EQ(Contains(sim.Commands(), ";4D1F"), version == 311);
        if (version == 310) {
            EXPECT_EQ(sim.Commands().size(), before);
            EXPECT_NE(responder.Boxes().back().text.find("'OFF'"), std::string::npos);
        }
    }
}

// The demo over the wire: each stored measurement is the next sample, and what the program
// receives for it is consistent across colour systems and differences.
TEST_F(TrxsimTest, DemoMeasurementsAreRealSamplesWithConsistentValues) {
    // Nine stored measurements match the nine passes below, each of which polls exactly one.
    SimProcess sim(PortPath(0), {"--demo", "--measurements", "9"});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    std::vector<float> lightness;
    std::set<float> differences;
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        std::uint8_t status = 0, number = 0, flag = 0, index = 0;
        ASSERT_TRUE(lib.PollNewMeasurement(status, number));
        // The numbers must come in order from 1 without a gap. A skipped or repeated measurement
        // ends the test here, before its values are compared.
        ASSERT_EQ(number, n);
        float lab[3], lch[3], xyy[3], xyz[3], difference[4], density[4], spectrum[36];
        // The second argument picks the colour system. The checks below relate the four answers to
        // each other, so a mix-up of systems or components shows even though no absolute values
        // are known here.
        ASSERT_TRUE(lib.RequestColour(number, 1, lab, flag));
        ASSERT_TRUE(lib.RequestColour(number, 2, lch, flag));
        ASSERT_TRUE(lib.RequestColour(number, 0, xyy, flag));
        ASSERT_TRUE(lib.RequestColour(number, 4, xyz, flag));
        // As the program asks: against the reference, which is the measurement just reported.
        float ownDifference[4];
        // Number 64 stands for the reference in this request. Since that is the measurement just
        // reported, asking by its own number must give exactly the same four values.
        ASSERT_TRUE(lib.RequestColourDifference(64, 1, difference, flag));
        ASSERT_TRUE(lib.RequestColourDifference(number, 1, ownDifference, flag));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(difference[i], ownDifference[i]) << i;
        differences.insert(difference[3]);
        ASSERT_TRUE(lib.RequestDensity(number, density, index, flag));
        ASSERT_TRUE(lib.RequestSpectrum(number, 0, spectrum, flag));
        EXPECT_NEAR(lch[0], lab[0], 1e-3);
        // Chroma is the length of the (a, b) vector: a = 3 and b = 4 would give 5.
        EXPECT_NEAR(lch[1], std::hypot(lab[1], lab[2]), 0.01);
        EXPECT_GT(xyy[0], 0.0f);
        EXPECT_GT(xyy[1], 0.0f);
        EXPECT_LT(xyy[0] + xyy[1], 1.0f);
        // The third value of system 0 is the same Y as the second of system 4, while the first is
        // X's share of the sum X + Y + Z.
        EXPECT_NEAR(xyy[2], xyz[1], 1e-3);
        EXPECT_NEAR(xyy[0], xyz[0] / (xyz[0] + xyz[1] + xyz[2]), 1e-4);
        EXPECT_GE(difference[3], 0.0f);
        // The fourth value is the total difference, the root of the summed squares of the first
        // three: 1, 2 and 2 would give 3.
        EXPECT_NEAR(difference[3],
                    std::sqrt(difference[0] * difference[0] + difference[1] * difference[1] +
                              difference[2] * difference[2]),
                    0.01);
        for (float r : spectrum) {
            EXPECT_GT(r, 0.0f);
            EXPECT_LE(r, 1.0f);
        }
        // Y is on a scale to 100, so Y = 10 is a tenth of the light and a density of 1.
        EXPECT_NEAR(density[0], -std::log10(xyz[1] / 100.0f), 0.01) << "visual density from Y";
        lightness.push_back(lab[0]);
    }
    EXPECT_GT(lightness.front(), 90.0f) << "a white tile first";
    EXPECT_LT(lightness.back(), 25.0f) << "a black last";
    // The set drops equal values, so at least six of the nine differences must be distinct.
    EXPECT_GT(differences.size(), 5u) << "each sample its own difference";
    EXPECT_TRUE(responder.Boxes().empty());
}

// Compares decoded replies with the same SimValues functions the simulator's header offers, then
// polls until the two stored measurements are used up.
TEST_F(TrxsimTest, StoredMeasurementsAreReportedAndDecoded) {
    SimProcess sim(PortPath(0), {"--measurements", "2"});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    // status and index start at 9, which is not an expected result, so the 1 and 0 checked below
    // must have come from replies.
    std::uint8_t status = 9, number = 0, flag = 0, index = 9;
    ASSERT_TRUE(lib.PollNewMeasurement(status, number));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(number, 1);

    float colour[3], difference[4], value[1], density[4], spectrum[36];
    ASSERT_TRUE(lib.RequestColour(number, 3, colour, flag));
    ASSERT_TRUE(lib.RequestColourDifference(number, 2, difference, flag));
    ASSERT_TRUE(lib.RequestIndexValue(number, 4, value, flag));
    ASSERT_TRUE(lib.RequestDensity(number, density, index, flag));
    ASSERT_TRUE(lib.RequestSpectrum(number, 0, spectrum, flag));
    // Equality without a tolerance: the floats have to survive the transfer without rounding.
    // Colour(1, 3, i) is measurement 1, system 3, component i.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(colour[i], SimValues::Colour(1, 3, i));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(difference[i], SimValues::Difference(1, 2, i));
        EXPECT_EQ(density[i], SimValues::Density(1, i));
    }
    EXPECT_EQ(value[0], SimValues::Index(1, 4));
    EXPECT_EQ(index, 0);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(spectrum[i], SimValues::Spectrum(1, i));

    ASSERT_TRUE(lib.PollNewMeasurement(status, number));
    EXPECT_EQ(number, 2);
    // With both measurements reported, the poll still succeeds and says so by status 0. An empty
    // store is an answer, not an error.
    ASSERT_TRUE(lib.PollNewMeasurement(status, number));
    EXPECT_EQ(status, 0);
}

// The first poll shows the store is empty, so the measurement reported by the second one must come
// from the signal sent in between.
TEST_F(TrxsimTest, AMeasurementTakenLaterIsReported) {
    SimProcess sim(PortPath(0), {});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    std::uint8_t status = 9, number = 0;
    ASSERT_TRUE(lib.PollNewMeasurement(status, number));
    EXPECT_EQ(status, 0);
    // Returns after a short wait, without which the next poll could reach the simulator before the
    // signal was handled.
    sim.Measure();
    ASSERT_TRUE(lib.PollNewMeasurement(status, number));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(number, 1);
}

// The conditions give standard 0, base 1, illuminant 2, observer 1 and filter 3. From version 199
// on, ;3E is asked as well, and its flags turn illuminant 2 into 6 and standard 0 into 8. Version
// 198 keeps the plain values.
TEST_F(TrxsimTest, ParametersOfATRX140IncludeTheExtendedInformation) {
    struct Case {
        const char* version;
        int illuminant, densityStandard;
    };
    for (const Case& c : {Case{"199", 2 + 4, 8}, Case{"198", 2, 0}}) {
        SimProcess sim(PortPath(0), {"--name", "TRX 140", "--version", c.version, "--conditions",
                                     "0,1,2,1,3", "--extended", "1,0,0,1,0,0"});
        TRXLib lib;
        int standard = -1, base = -1, illuminant = -1, observer = -1, filter = -1;
        // The request needs the identification that CheckPort makes, so it must fail on a fresh
        // object.
        EXPECT_FALSE(lib.RequestParameters(standard, base, illuminant, observer, filter))
            << "nothing identified yet";
        ASSERT_TRUE(lib.CheckPort(0));
        ASSERT_TRUE(lib.RequestParameters(standard, base, illuminant, observer, filter));
        EXPECT_EQ(illuminant, c.illuminant) << c.version;
        EXPECT_EQ(standard, c.densityStandard) << c.version;
        EXPECT_EQ(base, 1);
        EXPECT_EQ(observer, 1);
        EXPECT_EQ(filter, 3);
        EXPECT_EQ(Contains(sim.Commands(), ";3E"), std::string(c.version) == "199");
    }
}

// Status 19 counts as success and status 5 as an error that is shown to the user.
TEST_F(TrxsimTest, WhiteMeasurementStatus) {
    {
        // Its own scope, because both simulators use COM1: the first has to be ended before the
        // second links the same path.
        SimProcess sim(PortPath(0), {"--white-status", "19"});
        TRXLib lib;
        ASSERT_TRUE(lib.CheckPort(0));
        EXPECT_TRUE(lib.MeasureWhite());
        EXPECT_TRUE(responder.Boxes().empty());
        EXPECT_EQ(lib.ReplyTimeout(), 6000) << "the raised time-out is put back";
    }
    SimProcess sim(PortPath(0), {"--white-status", "5"});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    EXPECT_FALSE(lib.MeasureWhite());
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].style, 0x10);
    EXPECT_EQ(responder.Boxes()[0].title, "Instrument error");
    // The message is entry 5 of the instrument errors, the number being the status, with seven
    // spaces on either side.
    EXPECT_EQ(responder.Boxes()[0].text, "       White calibration failed       ");
    // The code is back at 0 once the box has been shown.
    EXPECT_EQ(lib.ErrorCode(), 0);

    // Fails as well, but with false as the last argument it adds no box, so the count stays at
    // one.
    EXPECT_FALSE(lib.MeasureReference(1, 2, false));
    EXPECT_EQ(responder.Boxes().size(), 1u) << "reference errors only when asked";
}

// A table that reports an error and one that stays silent must both end in one box, with the
// table's own title and the text for the case.
TEST_F(TrxsimTest, ScanningTableErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string text;
    };
    for (const Case& c :
         {Case{{"--table", "--table-status", "5"}, "Table not calibrated"},
          Case{{"--table", "--table-silent"}, "The scanning table does not answer."}}) {
        SimProcess sim(PortPath(0), c.args);
        TRXLib lib;
        responder.ClearBoxes();
        ASSERT_TRUE(lib.CheckPort(0));
        EXPECT_TRUE(lib.TablePresent());
        // The table command goes out without a preamble, and the wake state that applies to the
        // instrument must be the same afterwards.
        int state = lib.WakeState();
        // Shortened from the usual 6000 ms, because the silent table makes the call wait the
        // time-out out.
        lib.SetReplyTimeout(300);
        EXPECT_FALSE(lib.TableCommand03());
        EXPECT_EQ(lib.WakeState(), state);
        ASSERT_EQ(responder.Boxes().size(), 1u);
        EXPECT_EQ(responder.Boxes()[0].title, "Scanning table");
        EXPECT_EQ(responder.Boxes()[0].text, "       " + c.text + "       ");
        EXPECT_EQ(lib.ErrorCode(), 0);
        EXPECT_EQ(sim.Commands().back(), ";D003");
        // The middle field of a log line is the preamble length, so this looks for a zero in front
        // of the command.
        EXPECT_NE(sim.Log().back().find(" 0 ;D003"), std::string::npos) << "no preamble";
        // Three arguments mark the case with a status, as the silent table has two.
        if (c.args.size() == 3) {
            EXPECT_FALSE(lib.SetTableMode(1));
            EXPECT_EQ(responder.Boxes().size(), 1u) << "table mode fails silently";
        }
    }
}

// With nothing linked, the search starts at port 2 and then takes the others in rising order,
// leaving out 2. The same object is then used for two searches that succeed.
TEST_F(TrxsimTest, SearchPortsTriesThePreferredPortFirst) {
    TRXLib lib;
    int found = 7;
    std::vector<int> told;
    EXPECT_FALSE(lib.SearchPorts(2, found, [&](int port) { told.push_back(port); }));
    EXPECT_EQ(found, -1);
    EXPECT_EQ(told, (std::vector<int>{2, 0, 1, 3})) << "each port is told once, before its try";
    {
        // Both ports would answer. Finding 2 while the log of port 0 stays empty shows that the
        // preferred port ends the search before another is touched.
        SimProcess first(PortPath(0), {}), third(PortPath(2), {});
        ASSERT_TRUE(lib.SearchPorts(2, found));
        EXPECT_EQ(found, 2);
        EXPECT_TRUE(first.Log().empty());
    }
    SimProcess second(PortPath(1), {});
    // Ports 3 and 0 have no link by now, so the search must get past both to reach port 1.
    ASSERT_TRUE(lib.SearchPorts(3, found));
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(responder.Boxes().empty());
}

// Each fault is tied by "@06" to the colour request, so the search and the poll still get good
// replies. The poll afterwards must not trip over bytes left from the spoiled reply.
TEST_F(TrxsimTest, FaultyRepliesFailWithinTheTimeOutAndTheLinkRecovers) {
    for (const char* fault :
         {"silence", "garbage", "cut", "lowercase", "long", "errorword", "noise"}) {
        SimProcess sim(PortPath(0), {"--fault", std::string(fault) + "@06", "--measurements", "1"});
        TRXLib lib;
        ASSERT_TRUE(lib.CheckPort(0)) << fault;
        lib.SetReplyTimeout(500);
        float colour[3];
        std::uint8_t flag, status, number;
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(lib.RequestColour(1, 0, colour, flag)) << fault;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << fault;
        // The colour request failed but the stored measurement is still waiting, hence status 1.
        EXPECT_TRUE(lib.PollNewMeasurement(status, number)) << fault;
        EXPECT_EQ(status, 1) << fault;
    }
}

// "*1" spoils a single reply, so the first attempt fails and the repeat gets a good one.
TEST_F(TrxsimTest, ASecondAttemptThatSucceedsKeepsItsWakeState) {
    SimProcess sim(PortPath(0), {"--fault", "lowercase@06*1"});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    // State 0 sends no preamble, which makes the first attempt differ from the repeat in the log.
    lib.SetWakeState(0);
    float colour[3];
    std::uint8_t flag;
    // Measurement 1 in system 0 starts with 1.0, whose digits hold letters to spoil.
    EXPECT_TRUE(lib.RequestColour(1, 0, colour, flag));
    EXPECT_EQ(colour[2], SimValues::Colour(1, 0, 2));
    auto log = sim.Log();
    ASSERT_GE(log.size(), 2u);
    // The command is 06, measurement 01, system 00. It goes out first with no preamble and then
    // with 10 bytes, and the state that worked, 2, is kept for later requests.
    EXPECT_EQ(log[log.size() - 2], "9600 0 ;060100");
    EXPECT_EQ(log.back(), "9600 10 ;060100");
    EXPECT_EQ(lib.WakeState(), 2);
}

// Ends the simulator while the port is open, which closes the far side of the terminal under the
// library.
TEST_F(TrxsimTest, AnUnpluggedInstrumentFailsFastAndThePortCanBeSearchedAgain) {
    auto sim = std::make_unique<SimProcess>(PortPath(0), std::vector<std::string>{});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    // The destructor waits for the process to end, so the terminal is gone before the next
    // request.
    sim.reset();
    float colour[3];
    std::uint8_t flag, status, number;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lib.RequestColour(1, 0, colour, flag));
    EXPECT_FALSE(lib.PollNewMeasurement(status, number));
    // Two requests share this limit, which is well below one reply time-out of 6000 ms. They must
    // notice the lost line and not wait for an answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(lib.CheckPort(0));
    EXPECT_FALSE(lib.Port().IsOpen());
    // Three calls fail but the user sees one box.
    EXPECT_EQ(responder.Boxes().size(), 1u) << "the port is gone";
}

// Lines that never stop sending, one slow byte or a stream of XON/XOFF at a time: each byte comes
// within the per-character time-out, so only the bound on the whole reception ends the read.
// With the instrument's handshake on, the terminal takes XON/XOFF itself and the reader sees
// silence.
TEST_F(TrxsimTest, AReplyThatNeverEndsFailsWithinTheWireTimeOfTheReadersBudget) {
    using Fault = TRXProtokoll::ExchangeFault;
    struct Case {
        std::vector<std::string> fault;
        Fault seen;
    };
    // The trickle sends a byte every 250 ms, inside the 500 ms set below, and is expected to end
    // as Endless. The XON/XOFF stream is swallowed by the terminal, so it looks like no reply.
    for (const Case& c : {Case{{"--trickle", "0.25@06"}, Fault::Endless},
                          Case{{"--fault", "xonxoff@06"}, Fault::NoReply}}) {
        const std::vector<std::string>& fault = c.fault;
        std::vector<std::string> args = fault;
        args.insert(args.end(), {"--measurements", "1"});
        SimProcess sim(PortPath(0), args);
        TRXLib lib;
        // The second argument names the case, the first being just the switch.
        ASSERT_TRUE(lib.CheckPort(0)) << fault[1];
        lib.SetReplyTimeout(500);
        // Asked for after the search, when the port already runs at the rate that was found.
        const auto bound = std::chrono::milliseconds(lib.ReceptionBoundMs());
        float colour[3];
        std::uint8_t flag;
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(lib.RequestColour(1, 0, colour, flag)) << fault[1];
        EXPECT_LT(std::chrono::steady_clock::now() - start, bound + std::chrono::seconds(1))
            << fault[1];
        EXPECT_EQ(lib.LastExchangeFault(), c.seen) << fault[1];
    }
}

// The printout reader has no command to wait on, so its limit comes from the time a full queue
// takes on the wire plus one second.
TEST_F(TrxsimTest, APrintoutLineThatNeverEndsFailsWithinTheWireTimeOfTheQueue) {
    // 40 characters at 0.3 s each would take 12 s, each within the second a character may take.
    const std::string printout = "L 52.10 a -1.05 b 3.27 dE 0.54 C 12.33 h";
    for (const auto& fault : {std::vector<std::string>{"--trickle", "0.3"},
                              std::vector<std::string>{"--fault", "xonxoff"}}) {
        std::vector<std::string> args = fault;
        args.insert(args.end(), {"--printout", printout, "--interval", "100"});
        SimProcess sim(PortPath(3), args);
        TRXLib lib;
        ASSERT_TRUE(lib.ConnectPrintout(3, 9600, 8, 0, 1)) << fault[1];
        const auto bound =
            std::chrono::milliseconds(lib.Port().WireTimeMs(lib.Port().QueueSize()) + 1000);
        std::string line;
        auto start = std::chrono::steady_clock::now();
        // 1 means that no whole line came, where 0 would be success.
        EXPECT_EQ(lib.ReadPrintoutLine(line), 1) << fault[1];
        EXPECT_LT(std::chrono::steady_clock::now() - start, bound + std::chrono::seconds(1))
            << fault[1];
        // What was gathered before the limit may be in line, but it must be less than the full
        // text.
        EXPECT_LT(line.size(), printout.size()) << fault[1];
    }
}

// Unlike a simulator ended between requests, this one drops the line after the reply has begun, so
// the loss is met while reading.
TEST_F(TrxsimTest, AnInstrumentUnpluggedInTheMiddleOfAReplyFailsFast) {
    SimProcess sim(PortPath(0), {"--fault", "unplug@06", "--measurements", "1"});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    float colour[3];
    std::uint8_t flag;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lib.RequestColour(1, 0, colour, flag));
    // Again below the 6000 ms reply time-out, so waiting for the rest of the reply would fail the
    // test.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(lib.CheckPort(0));
}

// An extra line arrives before the answer to the request. It must be passed over, and the values
// must come from the answer itself.
TEST_F(TrxsimTest, NoticeInFrontOfAReplyIsSkipped) {
    SimProcess sim(PortPath(0), {"--fault", "notice@06"});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    float colour[3];
    std::uint8_t flag;
    EXPECT_TRUE(lib.RequestColour(4, 1, colour, flag));
    EXPECT_EQ(colour[0], SimValues::Colour(4, 1, 0));
}

// The bar separates two printout lines, which the simulator sends in turn. Since reading may begin
// at either one, both are accepted, with CR and LF still attached.
TEST_F(TrxsimTest, PrintoutLinesArriveWhole) {
    SimProcess sim(PortPath(3), {"--printout", "L 52.10|a -1.05", "--interval", "100"});
    TRXLib lib;
    ASSERT_TRUE(lib.ConnectPrintout(3, 9600, 8, 0, 1));
    EXPECT_FALSE(lib.Port().SoftwareHandshake());
    std::string line;
    ASSERT_EQ(lib.ReadPrintoutLine(line), 0);
    // The first line may be joined late; the one after it is whole.
    ASSERT_EQ(lib.ReadPrintoutLine(line), 0);
    EXPECT_TRUE(line == "L 52.10\r\n" || line == "a -1.05\r\n") << line;
    EXPECT_TRUE(sim.Log().empty()) << "a printout link sends nothing";
}

// This name makes the library reset the interface while it is still identifying the instrument.
// The reset must not start another, so ;5A010400 may appear once, and the port must still be at
// 19200 afterwards.
TEST_F(TrxsimTest, InterfaceResetDuringIdentificationDoesNotNest) {
    SimProcess sim(PortPath(0), {"--name", "TRX 14", "--rate", "19200"});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    auto commands = sim.Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), ";5A010400"), 1);
    EXPECT_TRUE(Contains(commands, ";4D28"));
    EXPECT_EQ(lib.Port().BaudRate(), 19200u);
    EXPECT_EQ(lib.DeviceTypeCode(), 0x100000);
    std::uint8_t status, number;
    // A plain request shows that both sides still agree on the line settings after the reset.
    EXPECT_TRUE(lib.PollNewMeasurement(status, number));
}

// Class 2 gets the reset command ending in 05 and moves to wake state 3, in which commands carry
// no preamble. The poll at the end proves it by the 0 in its log line.
TEST_F(TrxsimTest, LumettaIsResetToItsInterfaceModeAndNeedsNoWakeUp) {
    SimProcess sim(PortPath(0), {"--class", "2", "--name", "Lumetta", "--version", "500"});
    TRXLib lib;
    ASSERT_TRUE(lib.CheckPort(0));
    EXPECT_TRUE(lib.IsaLumetta());
    EXPECT_TRUE(Contains(sim.Commands(), ";5A010405"));
    EXPECT_EQ(lib.WakeState(), 3);
    EXPECT_EQ(lib.DeviceName(), "Lumetta");
    std::uint8_t status, number;
    ASSERT_TRUE(lib.PollNewMeasurement(status, number));
    EXPECT_NE(sim.Log().back().find("9600 0 ;07"), std::string::npos) << sim.Log().back();
}

// Both passes use the same name, so the class alone decides: 6 takes the filter command and 0
// refuses it without sending anything.
TEST_F(TrxsimTest, OnlyTheViseonTakesAFilterCommand) {
    for (const char* cls : {"6", "0"}) {
        SimProcess sim(PortPath(0), {"--class", cls, "--name", "Viseon"});
        TRXLib lib;
        ASSERT_TRUE(lib.CheckPort(0));
        EXPECT_EQ(lib.SetFilter(2), std::string(cls) == "6") << cls;
        // Filter 2 is the 02 at the end of ;B202.
        EXPECT_EQ(Contains(sim.Commands(), ";B202"), std::string(cls) == "6") << cls;
        // The time-out must be the usual one afterwards, whether the command was sent or refused.
        EXPECT_EQ(lib.ReplyTimeout(), 6000);
    }
}

} // namespace
