// SPDX-License-Identifier: GPL-3.0-or-later
// The device access layer with the simulated USB instrument: what it answers for itself, what
// it refuses, and its measurement conditions in both directions.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "color/TrxSet.h"
#include "instrument/DeviceAccess.h"
#include "instrument/TRXLib.h"
#include "instrument/UsbConditions.h"
#include "orbinterface/OrbInterface.h"
#include "platform/Responder.h"
#include "tests/support/TestSupport.h"
#include "text/Text.h"

namespace {

// Copies the list into a vector, which the test macros can compare and print entry by entry.
std::vector<std::string> Entries(const OrbInterfaceString& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts.push_back(list[i]);
    return texts;
}

// The inverse of Entries. The order must be kept, since the position of an entry decides which
// condition it is: filter, white base, illuminant, temperature, observer, density standard.
OrbInterfaceString List(const std::vector<std::string>& texts) {
    OrbInterfaceString list(20);
    for (const auto& text : texts)
        list.AddString(text.c_str());
    return list;
}

// The simulated instrument is steered through environment variables and files: a case creates
// keyFile for a measurement and unplugFile for a pulled cable. Each case calls RefreshUsbState
// before it relies on the instrument, because the layer doesn't count it as in use until then.
class UsbAccess : public testing::Test {
protected:
    UsbAccess() {
        // Values left in the environment would change the simulated instrument, so each case
        // starts without them.
        for (const char* name : {"TARVOLIN_ORB_ATTACHED", "TARVOLIN_ORB_INTERFACES",
                                 "TARVOLIN_ORB_SAMPLES", "TARVOLIN_ORB_KEY_INTERVAL"})
            unsetenv(name);
        // Only the paths are set here. Neither file exists yet, which means no key pressed and the
        // instrument plugged in.
        setenv("TARVOLIN_ORB_KEY_FILE", keyFile.c_str(), 1);
        setenv("TARVOLIN_ORB_UNPLUG_FILE", unplugFile.c_str(), 1);
        Text::FreeResources();
        Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/TRXLib", 1);
        // Built last, once the environment and the texts are in place; that's why access is a
        // pointer and not a plain member.
        access = std::make_unique<DeviceAccess>(&lib, ORB_FOLDER);
    }
    ~UsbAccess() override {
        OrbInterface::Close();
        unsetenv("TARVOLIN_ORB_KEY_FILE");
        unsetenv("TARVOLIN_ORB_UNPLUG_FILE");
        unsetenv("TARVOLIN_ORB_ATTACHED");
        Text::FreeResources();
    }

    // Rebinds an instrument without spectral interfaces, whose conditions cannot be read or
    // written, while the layer still counts it as in use.
    void LoseConditions() {
        setenv("TARVOLIN_ORB_INTERFACES", "InstrumentButtons_V1,InstrumentInfo_V1", 1);
        // Binds again with the shorter interface list, so the variable has to be set first.
        // DeviceAccess isn't told, which keeps its own state as it was.
        OrbInterface::Initialize(nullptr);
    }
    // The instrument's conditions, set and read past the layer under test.
    void SetInstrument(const std::vector<std::string>& texts) {
        ASSERT_TRUE(OrbInterface::Instance()->SetMeasureConditions(List(texts)));
    }
    std::vector<std::string> Instrument() {
        OrbInterfaceString list(20);
        // EXPECT, because ASSERT needs a function that returns void. On failure the entries of the
        // list as it stands are returned.
        EXPECT_TRUE(OrbInterface::Instance()->GetMeasureConditions(list));
        return Entries(list);
    }

    // Must stay ahead of keyFile and unplugFile, whose initialisers use it.
    TempDir folder;
    std::string keyFile = folder.File("key");
    std::string unplugFile = folder.File("unplugged");
    ScriptedResponder responder;
    TRXLib lib;
    std::unique_ptr<DeviceAccess> access;
};

TEST_F(UsbAccess, AnswersForItselfAndRefusesTheSerialOperations) {
    EXPECT_FALSE(access->IsaOrbis()) << "not in use before RefreshUsbState";
    ASSERT_TRUE(access->RefreshUsbState());
    EXPECT_TRUE(access->IsaOrbis());
    EXPECT_EQ(access->GetDeviceType(), 4);
    // Refused calls must leave their output arguments alone, so those below start with
    // recognisable values (7, 1 to 4, 5, "kept"). The name is the contrast: it's answered and
    // therefore overwritten.
    std::string name = "before";
    EXPECT_EQ(access->GetDeviceName(name), "orbis");
    EXPECT_EQ(name, "orbis");
    EXPECT_EQ(access->GetSWVersion(), 0);
    EXPECT_EQ(access->ChangeTimeOut(3000), 0);
    EXPECT_EQ(lib.ReplyTimeout(), 6000) << "the serial side keeps its time-out";

    EXPECT_FALSE(access->IsaTRX());
    EXPECT_FALSE(access->IsaLumetta());
    EXPECT_FALSE(access->IsaDensitometer());
    EXPECT_FALSE(access->IsaViseon());
    EXPECT_FALSE(access->HasaTablor());
    int found = 7;
    EXPECT_FALSE(access->SearchTRX(found, 0));
    EXPECT_EQ(found, 7);
    EXPECT_FALSE(access->CheckTRXConnection(0));
    EXPECT_FALSE(access->SetTableMode(1));

    float values[4] = {1, 2, 3, 4};
    std::uint8_t flag = 5;
    EXPECT_FALSE(access->CDifRequest(9, 1, values, flag));
    EXPECT_FALSE(access->IndexValueRequest(9, 0, values, flag));
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(flag, 5);
    std::string text = "kept";
    EXPECT_EQ(access->GetDevicePrintout(text), 0);
    EXPECT_EQ(text, "kept");

    EXPECT_FALSE(access->MeasControlDownload(156, 0)) << "no such mode on the USB instrument";
    EXPECT_TRUE(access->MeasControlDownload(158, 0));
    EXPECT_TRUE(access->MeasControlDownload(155, 0));
    EXPECT_TRUE(responder.Boxes().empty()) << "the USB side shows nothing";
}

TEST_F(UsbAccess, ValuesComeFromTheLibrary) {
    ASSERT_TRUE(access->RefreshUsbState());
    std::uint8_t status = 7, number = 3;
    ASSERT_TRUE(access->NewMeasureRequest(status, number));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(number, 3) << "no measurement: the number is left alone";
    // Creating the file acts as a press of the instrument's key: the next poll reports status 1
    // and measurement number 9, the number the requests below pass on.
    WriteFile(keyFile, "");
    ASSERT_TRUE(access->NewMeasureRequest(status, number));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(number, 9);

    float expected[36], spectrum[36] = {};
    // Fetched past the layer as the reference. Both reads concern the same measurement, so the
    // values can be compared exactly.
    ASSERT_TRUE(OrbInterface::Instance()->GetSpectrum(expected));
    std::uint8_t flag = 7;
    ASSERT_TRUE(access->SpectrumRequest(9, 0, spectrum, flag));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(std::vector<float>(spectrum, spectrum + 36),
              std::vector<float>(expected, expected + 36));
    float untouched[36] = {42};
    flag = 7;
    // The same request with 3 instead of 0 is refused. The flag is cleared all the same, while the
    // spectrum stays as it was.
    EXPECT_FALSE(access->SpectrumRequest(9, 3, untouched, flag));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(untouched[0], 42);

    float lab[3], direct[3];
    flag = 7;
    ASSERT_TRUE(access->CRequest(9, 1, lab, flag));
    ASSERT_TRUE(OrbInterface::Instance()->GetColorVector(1, direct));
    EXPECT_EQ(std::vector<float>(lab, lab + 3), std::vector<float>(direct, direct + 3));
    EXPECT_EQ(flag, 0);
    float densities[4];
    // Starts above the permitted 5, so a filter that was never written would fail the check.
    std::uint8_t filter = 9;
    flag = 7;
    ASSERT_TRUE(access->DensityRequest(9, densities, filter, flag));
    EXPECT_LE(filter, 5);
    EXPECT_EQ(flag, 0);
}

TEST_F(UsbAccess, UnpluggedPollFailsAndCloseDeviceLetsGo) {
    ASSERT_TRUE(access->RefreshUsbState());
    // From here the instrument counts as unplugged. The failed poll leaves both arguments alone,
    // and the refresh after it takes the instrument out of use.
    WriteFile(unplugFile, "");
    std::uint8_t status = 7, number = 3;
    EXPECT_FALSE(access->NewMeasureRequest(status, number));
    EXPECT_EQ(status, 7);
    EXPECT_EQ(number, 3);
    EXPECT_FALSE(access->RefreshUsbState());
    EXPECT_FALSE(access->IsaOrbis());

    // Removing the file plugs the instrument in again, and one refresh is enough to use it.
    std::remove(unplugFile.c_str());
    ASSERT_TRUE(access->RefreshUsbState());
    // Detached meanwhile: only a singleton made anew after the close binds no instrument.
    setenv("TARVOLIN_ORB_ATTACHED", "0", 1);
    access->CloseDevice();
    EXPECT_FALSE(access->IsaOrbis());
    EXPECT_FALSE(OrbInterface::Instance()->IsConnected()) << "the USB singleton was closed";
    EXPECT_EQ(access->GetDeviceType(), 0) << "back on the serial side, where nothing is identified";
    EXPECT_TRUE(access->IsPaperDefined()) << "a serial instrument keeps its paper white itself";
}

TEST(UsbConditionList, ReadingTable) {
    // The codes stand in the same order as the words. Unknown words don't fail: "Relative" gives
    // white base 1 like "Absolute", and "Other" gives observer 1 like "TenDegree". An empty or
    // missing temperature reads as 65.
    struct Case {
        std::vector<std::string> list;
        MeasurementConditions codes; // filter, white base, illuminant, temperature, observer, D
    };
    const Case cases[] = {
        {{"Polarizer", "Paper", "Dxx", "55", "TwoDegree", "ANSIA"}, {2, 0, 16, 55, 0, 0}},
        {{"UVCut", "Absolute", "Emission", "", "TenDegree", "DIN"}, {5, 1, 100, 65, 1, 2}},
        {{"No", "Absolute", "D50", "", "TwoDegree", "SPI"}, {1, 1, 3, 65, 0, 4}},
        {{"D65", "Relative", "A", "", "Other", "ANSIT"}, {3, 1, 0, 65, 1, 1}},
        {{}, {1, 1, 35, 65, 1, 2}}, // nothing reported: the defaults of each key
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConditionsFromUsbList(List(c.list)), c.codes) << testing::PrintToString(c.list);
}

TEST(UsbConditionList, WritingTable) {
    // The first entry is empty because the filter isn't written. The reported temperature counts
    // only with illuminant 16: "55" then gives "D55" and "55", while with illuminant 0 the same
    // "55" is dropped. Density standard 0 is written as "ANSI A", though the instrument reports
    // "ANSIA".
    struct Case {
        int densityStandard, whiteBase, illuminant, observer;
        const char* reportedTemperature;
        std::vector<std::string> list;
    };
    const Case cases[] = {
        {2, 1, 2, 1, "", {"", "Absolute", "D65", "", "TenDegree", "DIN"}},
        {0, 0, 16, 0, "55", {"", "Paper", "D55", "55", "TwoDegree", "ANSI A"}},
        {4, 1, 0, 0, "55", {"", "Absolute", "A", "", "TwoDegree", "SPI"}},
    };
    for (const Case& c : cases) {
        OrbInterfaceString list(20);
        AppendUsbConditions(c.densityStandard, c.whiteBase, c.illuminant, c.observer,
                            c.reportedTemperature, list);
        EXPECT_EQ(Entries(list), c.list) << c.illuminant;
    }
}

TEST_F(UsbAccess, ConditionsAreReadAndDownloaded) {
    ASSERT_TRUE(access->RefreshUsbState());
    SetInstrument({"Polarizer", "Paper", "Dxx", "55", "TwoDegree", "ANSIA"});
    // No code is negative here, so -9 shows an argument that wasn't written. The order is density
    // standard, white base, illuminant, temperature, observer, filter, whereas the record begins
    // with the filter and ends with the density standard.
    int d = -9, w = -9, i = -9, t = -9, o = -9, f = -9;
    ASSERT_TRUE(access->ReadUsbConditions(d, w, i, t, o, f));
    EXPECT_EQ(std::vector<int>({d, w, i, t, o, f}), std::vector<int>({0, 0, 16, 55, 0, 2}));
    MeasurementConditions record;
    ASSERT_TRUE(access->ParameterRequest(record));
    EXPECT_EQ(record, MeasurementConditions(2, 0, 16, 55, 0, 0));

    // Density standard 2, white base 1, illuminant 2 and observer 1. As D65 is not a Dxx
    // illuminant, the temperature entry of 55 is emptied.
    ASSERT_TRUE(access->ParameterDownload(2, 1, 2, 1));
    EXPECT_EQ(Instrument(),
              (std::vector<std::string>{"Polarizer", "Absolute", "D65", "", "TenDegree", "DIN"}))
        << "the empty filter entry leaves the instrument's filter";

    // Setting the temperature also switches the illuminant, from D65 to Dxx.
    ASSERT_TRUE(access->SetUsbDxxTemperature(75));
    EXPECT_EQ(Instrument()[2], "Dxx");
    EXPECT_EQ(Instrument()[3], "75");

    LoseConditions();
    MeasurementConditions untouched(5, 1, 3, 50, 1, 4);
    EXPECT_FALSE(access->ParameterRequest(untouched));
    EXPECT_EQ(untouched, MeasurementConditions(5, 1, 3, 50, 1, 4));
    EXPECT_FALSE(access->ReadUsbConditions(d, w, i, t, o, f));
    // Unlike ParameterRequest, which keeps the caller's record on failure, this call has reset its
    // first argument.
    EXPECT_EQ(d, 0);
    EXPECT_FALSE(access->ParameterDownload(2, 1, 2, 1));
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(UsbAccess, CheckTakesTheInstrumentsFilterAndWritesOnlyWhatDiffers) {
    ASSERT_TRUE(access->RefreshUsbState());
    const std::vector<std::string> instrument = {"Polarizer", "Paper",     "Dxx",
                                                 "55",        "TwoDegree", "ANSIA"};
    SetInstrument(instrument);
    TrxSet wanted(nullptr, 0x4);
    // The density standard differs as well, 2 against the instrument's 0 (ANSIA), but like the
    // filter it doesn't cause a write.
    wanted.SetConditions(MeasurementConditions(5, 0, 16, 55, 0, 2)); // UV filter, else the same
    ASSERT_TRUE(access->CheckSettings(wanted));
    EXPECT_EQ(wanted.GetFilter(), 2) << "the polarisation filter of the instrument";
    EXPECT_EQ(Instrument(), instrument) << "nothing written";

    // A different observer and Dxx temperature: the temperature first, then the download with
    // the instrument's own density standard.
    wanted.SetConditions(MeasurementConditions(2, 0, 16, 75, 1, 2));
    ASSERT_TRUE(access->CheckSettings(wanted));
    // The download holds the instrument's density standard 0 as "ANSI A", not the wanted 2.
    // Observer 1 has become TenDegree, and filter and white base are unchanged.
    EXPECT_EQ(Instrument(),
              (std::vector<std::string>{"Polarizer", "Paper", "D75", "", "TenDegree", "ANSI A"}))
        << "the instrument takes the display text D75 as an illuminant of its own";
    EXPECT_TRUE(responder.Boxes().empty()) << "the USB instrument is never asked about";

    LoseConditions();
    // If the conditions can't be read, the check fails instead of passing the set as matching.
    EXPECT_FALSE(access->CheckSettings(wanted));
}

} // namespace
