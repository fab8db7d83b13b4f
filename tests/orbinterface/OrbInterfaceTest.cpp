// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbinterface/OrbInterface.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Tests pass this list whole or cut a name out of it. The cut in InstrumentWithoutEmission takes
// the comma after the name too, so that name must not become the last.
const char* const AllInterfaces =
    "SpecPhotoMeterReflectance_V1,InstrumentButtons_V1,SpecPhotoMeterEmission_V1,"
    "TristPhotoMeterReflectance_V1,TristPhotoMeterEmission_V1,DensityReflectance_V1,"
    "InstrumentInfo_V1";

// Sets up the simulated instrument through its environment and binds it afresh; the key is
// pressed through the key file, as a demo or another process would.
class Orb : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so values left by an earlier test are cleared
    // here. A test sets its own variables after this and before Bind.
    void SetUp() override {
        for (const char* name :
             {"TARVOLIN_ORB_ATTACHED", "TARVOLIN_ORB_INTERFACES", "TARVOLIN_ORB_SAMPLES",
              "TARVOLIN_ORB_KEY_INTERVAL", "TARVOLIN_ORB_UNPLUG_FILE"})
            unsetenv(name);
        setenv("TARVOLIN_ORB_KEY_FILE", keyFile.c_str(), 1);
    }
    // The singleton outlives the fixture. Closing it keeps the next test from inheriting this
    // instrument and its state.
    void TearDown() override {
        OrbInterface::Close();
        unsetenv("TARVOLIN_ORB_KEY_FILE");
    }

    // Variables set after this call do not reach the instrument's setup until it is bound again.
    OrbInterface* Bind(const char* folder = ORB_FOLDER) {
        OrbInterface::Initialize(folder);
        return OrbInterface::Instance(); // the instrument reads the environment just set
    }

    // The file's existence is the key press, so it can be empty. A successful poll removes it.
    void Press() { WriteFile(keyFile, ""); }

    // Presses the key and lets the instrument measure the next sample.
    void Measure(OrbInterface* orb) {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // statement.
        Press();
        ASSERT_TRUE(orb->NewMeasureValuesAvailable());
    }

    // Must stay declared before keyFile, whose initializer uses it: members are initialized in the
    // order of their declaration.
    TempDir folder;
    std::string keyFile = folder.File("key");
};

// The six slots are filter, white base, illuminant, temperature, observer and density standard.
// Passing fewer texts makes a list that is too short, which one test does on purpose.
OrbInterfaceString Conditions(std::initializer_list<const char*> texts) {
    OrbInterfaceString list(6);
    for (const char* text : texts)
        list.AddString(text);
    return list;
}

// Copies the entries into std::string so that EXPECT_EQ compares the texts and not the pointers.
std::vector<std::string> Texts(const OrbInterfaceString& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts.push_back(list[i]);
    return texts;
}

} // namespace

TEST_F(Orb, LifecycleOfTheSingleton) {
    OrbInterface::Close(); // without an instance: nothing happens
    OrbInterface::Initialize(ORB_FOLDER);
    OrbInterface* orb = OrbInterface::Instance();
    EXPECT_EQ(OrbInterface::Instance(), orb);
    EXPECT_TRUE(orb->IsConnected());

    // Initialize after Instance rebinds at once, reading the instrument's setup afresh.
    setenv("TARVOLIN_ORB_ATTACHED", "0", 1);
    // The rebinding happens inside the same object: the pointer fetched earlier stays valid, but
    // reports the new attached state.
    OrbInterface::Initialize(nullptr);
    EXPECT_EQ(OrbInterface::Instance(), orb);
    EXPECT_FALSE(orb->IsConnected());

    unsetenv("TARVOLIN_ORB_ATTACHED");
    OrbInterface::Close();
    // Closing twice in a row must do no harm.
    OrbInterface::Close();
    // A new instance binds from the stored folder.
    EXPECT_TRUE(OrbInterface::Instance()->IsConnected());
}

TEST_F(Orb, KeyPressTriggersAMeasurement) {
    // The samples are measured in the order listed, one for each key press.
    setenv("TARVOLIN_ORB_SAMPLES", "Cyan,White", 1);
    OrbInterface* orb = Bind();
    float spectrum[36];
    EXPECT_FALSE(orb->GetSpectrum(spectrum)); // nothing measured yet
    EXPECT_FALSE(orb->NewMeasureValuesAvailable());

    Measure(orb);
    // The poll has consumed the press by removing the file, which is why the next poll finds
    // nothing.
    EXPECT_FALSE(std::filesystem::exists(keyFile));
    EXPECT_FALSE(orb->NewMeasureValuesAvailable()); // one press, one measurement
    ASSERT_TRUE(orb->GetSpectrum(spectrum));
    // Cyan is dark at the last value and bright at index 5, while white is bright at the last
    // value too. Index 35 therefore tells which of the two samples was measured.
    EXPECT_LT(spectrum[35], 0.1f);
    EXPECT_GT(spectrum[5], 0.7f);

    Measure(orb);
    ASSERT_TRUE(orb->GetSpectrum(spectrum));
    EXPECT_GT(spectrum[35], 0.8f);
    EXPECT_TRUE(orb->DoCalibrate());
}

TEST_F(Orb, KeyPressedOnATimer) {
    // There is no Press in this test: with an interval set, the instrument supplies the presses
    // itself.
    setenv("TARVOLIN_ORB_KEY_INTERVAL", "20", 1);
    OrbInterface* orb = Bind();
    EXPECT_TRUE(orb->NewMeasureValuesAvailable());
    EXPECT_TRUE(orb->NewMeasureValuesAvailable());
}

TEST_F(Orb, UnpluggedDuringARun) {
    const std::string unplug = folder.File("unplugged");
    setenv("TARVOLIN_ORB_UNPLUG_FILE", unplug.c_str(), 1);
    OrbInterface* orb = Bind();
    EXPECT_TRUE(orb->IsConnected());

    // The file is looked at while the instrument is bound, so creating or removing it changes the
    // state without another Initialize.
    WriteFile(unplug, "");
    EXPECT_FALSE(orb->IsConnected());
    EXPECT_FALSE(orb->DoCalibrate());
    // The poll that fails while unplugged leaves the key file in place, so the press is still
    // waiting after the instrument returns.
    Press();
    EXPECT_FALSE(orb->NewMeasureValuesAvailable());

    std::filesystem::remove(unplug);
    EXPECT_TRUE(orb->IsConnected());
    EXPECT_TRUE(orb->NewMeasureValuesAvailable()); // the press made while unplugged now counts
}

TEST_F(Orb, ConditionsRoundTripThroughTheInstrument) {
    OrbInterface* orb = Bind();
    OrbInterfaceString read;
    ASSERT_TRUE(orb->GetMeasureConditions(read));
    // These are the conditions of a freshly bound instrument. D65 carries no temperature, hence
    // the empty fourth entry.
    EXPECT_EQ(Texts(read),
              (std::vector<std::string>{"No", "Absolute", "D65", "", "TwoDegree", "DIN"}));

    ASSERT_TRUE(orb->SetMeasureConditions(
        Conditions({"UVCut", "Paper", "Dxx", "5000", "TenDegree", "ANSIT"})));
    // The second write has an empty filter, which means "keep": the UVCut of the first write has
    // to be read back below.
    ASSERT_TRUE(
        orb->SetMeasureConditions(Conditions({"", "Paper", "Dxx", "5000", "TenDegree", "ANSIT"})));
    OrbInterfaceString again;
    ASSERT_TRUE(orb->GetMeasureConditions(again));
    EXPECT_EQ(Texts(again),
              (std::vector<std::string>{"UVCut", "Paper", "Dxx", "5000", "TenDegree", "ANSIT"}));

    // A list that is too short is answered with false here, whereas ApplyConditions itself throws.
    EXPECT_FALSE(orb->SetMeasureConditions(Conditions({"No", "Paper"})));
}

TEST_F(Orb, ColourVectorFollowsCodeAndConditions) {
    setenv("TARVOLIN_ORB_SAMPLES", "Cyan", 1);
    OrbInterface* orb = Bind();
    float lab[3] = {-1, -1, -1};
    EXPECT_FALSE(orb->GetColorVector(1, lab)); // nothing measured yet
    Measure(orb);

    ASSERT_TRUE(orb->GetColorVector(1, lab));
    EXPECT_GT(lab[0], 40.0f);
    EXPECT_LT(lab[1], -20.0f); // cyan: green-blue
    EXPECT_LT(lab[2], -10.0f);
    // Codes 2, 4 and 0 stand for CIELCh, CIEXYZ and CIExyY. The three results come from the same
    // measurement as lab, so they can be checked against each other.
    float lch[3], xyz[3], xyY[3];
    ASSERT_TRUE(orb->GetColorVector(2, lch));
    ASSERT_TRUE(orb->GetColorVector(4, xyz));
    ASSERT_TRUE(orb->GetColorVector(0, xyY));
    EXPECT_FLOAT_EQ(lch[0], lab[0]);
    // Chroma is the distance of a and b from the neutral axis.
    EXPECT_NEAR(lch[1], std::hypot(lab[1], lab[2]), 1e-3);
    // The array holds x, y, Y in this order, so its last value is the Y of XYZ, and x is X divided
    // by the sum X + Y + Z.
    EXPECT_NEAR(xyY[2], xyz[1], 1e-4);
    EXPECT_NEAR(xyY[0], xyz[0] / (xyz[0] + xyz[1] + xyz[2]), 1e-5);

    // Code 7 names no colour system: the instrument refuses and the array stays as it was.
    float untouched[3] = {7, 7, 7};
    EXPECT_FALSE(orb->GetColorVector(7, untouched));
    EXPECT_EQ(untouched[0], 7.0f);
    EXPECT_EQ(untouched[2], 7.0f);

    // The illuminant set through the conditions reaches the colour values.
    ASSERT_TRUE(
        orb->SetMeasureConditions(Conditions({"No", "Absolute", "A", "", "TwoDegree", "DIN"})));
    float labA[3];
    // No new sample is measured: the stored one is converted again under illuminant A, and a and b
    // must move by more than 3 together.
    ASSERT_TRUE(orb->GetColorVector(1, labA));
    EXPECT_GT(std::fabs(labA[1] - lab[1]) + std::fabs(labA[2] - lab[2]), 3.0f);
}

TEST_F(Orb, DensityPicksTheFilterOfTheSample) {
    setenv("TARVOLIN_ORB_SAMPLES", "Cyan,Black", 1);
    OrbInterface* orb = Bind();
    float densities[4];
    // 9 is no filter code, so a GetDensity that forgot to write the filter would be noticed.
    unsigned long filter = 9;
    Measure(orb);
    ASSERT_TRUE(orb->GetDensity(densities, filter));
    // Code 1 is cyan, and the density of that filter is at index 1, above those of magenta and
    // yellow.
    EXPECT_EQ(filter, 1ul);
    EXPECT_GT(densities[1], 1.0f);
    EXPECT_GT(densities[1], densities[2]);
    EXPECT_GT(densities[1], densities[3]);

    Measure(orb); // black: read through the visual filter
    ASSERT_TRUE(orb->GetDensity(densities, filter));
    EXPECT_EQ(filter, 0ul);
    // Density is minus the base-10 logarithm of the reflectance: a black of 0.03 gives about 1.52.
    EXPECT_NEAR(densities[0], -std::log10(0.03f), 1e-3);
}

// The density standard, like the white base, comes from the reflectance side in either mode.
TEST_F(Orb, DensityStandardFollowsTheReflectanceConditions) {
    setenv("TARVOLIN_ORB_SAMPLES", "Cyan", 1);
    OrbInterface* orb = Bind();
    Measure(orb);
    float wide[4], narrow[4], inEmission[4];
    unsigned long filter;
    ASSERT_TRUE(orb->GetDensity(wide, filter));
    // Only the density standard differs from the starting conditions, and no new sample is taken.
    // The change in the cyan density thus comes from the standard alone.
    ASSERT_TRUE(
        orb->SetMeasureConditions(Conditions({"No", "Absolute", "D65", "", "TwoDegree", "DINNB"})));
    ASSERT_TRUE(orb->GetDensity(narrow, filter));
    EXPECT_GT(std::fabs(narrow[1] - wide[1]), 0.05f);

    ASSERT_TRUE(orb->SetEmission());
    // Set in emission mode, DIN goes to the emission conditions. The reflectance side still holds
    // DINNB, so the density must equal the narrow one.
    ASSERT_TRUE(
        orb->SetMeasureConditions(Conditions({"No", "Absolute", "D65", "", "TwoDegree", "DIN"})));
    ASSERT_TRUE(orb->GetDensity(inEmission, filter));
    EXPECT_FLOAT_EQ(inEmission[1], narrow[1]);
}

TEST_F(Orb, PaperMeasurementReplacesThePaper) {
    setenv("TARVOLIN_ORB_SAMPLES", "White,Grey,White", 1);
    OrbInterface* orb = Bind();
    // The white base has to be "Paper" for the measured paper to show in the densities below.
    ASSERT_TRUE(
        orb->SetMeasureConditions(Conditions({"No", "Paper", "D65", "", "TwoDegree", "DIN"})));
    EXPECT_FALSE(orb->MeasurePaper()); // nothing measured yet
    EXPECT_FALSE(orb->IsPaperDefined());

    float densities[4];
    unsigned long filter;
    Measure(orb); // white
    // Until a paper is measured the paper is a perfect white.
    ASSERT_TRUE(orb->GetDensity(densities, filter));
    const float whiteAbsolute = densities[0];
    EXPECT_GT(whiteAbsolute, 0.03f);
    ASSERT_TRUE(orb->MeasurePaper());
    EXPECT_TRUE(orb->IsPaperDefined());
    ASSERT_TRUE(orb->GetDensity(densities, filter));
    // The sample is now its own paper, and a density relative to itself is zero.
    EXPECT_NEAR(densities[0], 0.0f, 1e-5);

    Measure(orb); // grey becomes the paper
    ASSERT_TRUE(orb->MeasurePaper());
    Measure(orb); // white against grey paper
    ASSERT_TRUE(orb->GetDensity(densities, filter));
    // The paper's density is subtracted from the sample's. Grey of reflectance 0.20 has density
    // -log10(0.20), about 0.70, so white reads about 0.70 below its absolute value, which is
    // negative because it is brighter than the paper.
    EXPECT_NEAR(densities[0], std::log10(0.20f) + whiteAbsolute, 1e-3);

    // A fresh link forgets the paper.
    OrbInterface::Close();
    EXPECT_FALSE(OrbInterface::Instance()->IsPaperDefined());
}

TEST_F(Orb, EmissionModeAndItsDensities) {
    setenv("TARVOLIN_ORB_SAMPLES", "White", 1);
    OrbInterface* orb = Bind();
    ASSERT_TRUE(orb->HasEmission());
    ASSERT_TRUE(orb->SetEmission());
    OrbInterfaceString emission;
    ASSERT_TRUE(orb->GetMeasureConditions(emission));
    // In emission mode the illuminant slot reads "Emission" instead of a light source.
    EXPECT_STREQ(emission[2], "Emission");
    // A white base set in emission mode does not reach densities, which follow reflectance.
    ASSERT_TRUE(
        orb->SetMeasureConditions(Conditions({"No", "Paper", "D65", "", "TwoDegree", "DIN"})));

    Measure(orb);
    float spectrum[36];
    ASSERT_TRUE(orb->GetSpectrum(spectrum));
    EXPECT_GT(spectrum[18], 50.0f); // light, not a reflectance factor
    float lab[3];
    ASSERT_TRUE(orb->GetColorVector(1, lab));
    EXPECT_GT(lab[0], 90.0f);

    ASSERT_TRUE(orb->SetReflectance());
    // The sample above was measured as light, so a new one is taken in reflectance mode before it
    // is made the paper.
    Measure(orb);
    ASSERT_TRUE(orb->MeasurePaper());
    ASSERT_TRUE(orb->SetEmission());
    float densities[4];
    unsigned long filter;
    ASSERT_TRUE(orb->GetDensity(densities, filter));
    // The reflectance white base is still "Absolute". If the "Paper" set in emission mode had
    // reached it, white on its own paper would read 0.
    EXPECT_GT(densities[0], 0.03f); // absolute, not relative to the paper just measured
}

TEST_F(Orb, InstrumentWithoutEmission) {
    std::string interfaces = AllInterfaces;
    // 26 is the length of the name with its comma, so no empty entry stays in the list.
    interfaces.erase(interfaces.find("SpecPhotoMeterEmission_V1,"), 26);
    setenv("TARVOLIN_ORB_INTERFACES", interfaces.c_str(), 1);
    OrbInterface* orb = Bind();
    EXPECT_TRUE(orb->HasReflectance());
    EXPECT_FALSE(orb->HasEmission());
    EXPECT_FALSE(orb->SetEmission());
    EXPECT_TRUE(orb->SetReflectance());
    // SetAbsolute and SetRelative succeed even though the instrument has no emission side.
    EXPECT_TRUE(orb->SetAbsolute());
    EXPECT_TRUE(orb->SetRelative());
    Measure(orb);
    float spectrum[36];
    EXPECT_TRUE(orb->GetSpectrum(spectrum));
}

TEST_F(Orb, SpectrumShorterThan36Values) {
    setenv("TARVOLIN_ORB_SAMPLES", "Truncated", 1);
    OrbInterface* orb = Bind();
    Measure(orb);
    float spectrum[36];
    // The -1 marks values that were not written. Index 29 is filled and index 30 is not, so a
    // false result can still leave 30 new values in the caller's array.
    for (float& value : spectrum)
        value = -1;
    EXPECT_FALSE(orb->GetSpectrum(spectrum));
    EXPECT_GT(spectrum[29], 0.8f);
    EXPECT_EQ(spectrum[30], -1.0f);
    float lab[3];
    // A truncated spectrum is not enough to compute a colour from.
    EXPECT_FALSE(orb->GetColorVector(1, lab));
}

TEST_F(Orb, MissingPartsMakeOperationsFail) {
    struct Case {
        const char* interfaces;
        bool attached;
        bool connected;
        bool conditions; // a detached instrument still tells its conditions
    };
    // Being connected does not imply being able to measure: the last row reports a connection with
    // just the info and button interfaces. The detached row is the reverse, with conditions
    // readable but no connection.
    const Case cases[] = {
        {"", true, false, false},
        {AllInterfaces, false, false, true},
        {"InstrumentInfo_V1,InstrumentButtons_V1", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interfaces);
        setenv("TARVOLIN_ORB_INTERFACES", c.interfaces, 1);
        setenv("TARVOLIN_ORB_ATTACHED", c.attached ? "1" : "0", 1);
        OrbInterface* orb = Bind();
        EXPECT_EQ(orb->IsConnected(), c.connected);
        // With a press waiting, the false below comes from the missing part and not from an idle
        // key.
        Press();
        EXPECT_FALSE(orb->NewMeasureValuesAvailable());
        EXPECT_FALSE(orb->DoCalibrate());
        float values[36];
        unsigned long filter = 9;
        EXPECT_FALSE(orb->GetSpectrum(values));
        EXPECT_FALSE(orb->GetColorVector(1, values));
        EXPECT_FALSE(orb->GetDensity(values, filter));
        // The filter is reset to 0 even on failure. As 0 is also the code of black, a caller has
        // to look at the returned bool first.
        EXPECT_EQ(filter, 0ul);
        EXPECT_FALSE(orb->MeasurePaper());
        EXPECT_FALSE(orb->IsPaperDefined());
        OrbInterfaceString conditions;
        EXPECT_EQ(orb->GetMeasureConditions(conditions), c.conditions);
        EXPECT_TRUE(orb->SetAbsolute());
        // Each case needs a new instance, so that nothing bound for one row carries over to the
        // next.
        OrbInterface::Close();
    }
}

TEST_F(Orb, PluginWhosePetrelIsNoInstrument) {
    // "Petrel" resolves here, but to a component that is no KTIInstrument. The operations tried
    // below must then answer as they do with no plug-in at all.
    OrbInterface* orb = Bind(IMPOSTOR_FOLDER);
    EXPECT_FALSE(orb->IsConnected());
    EXPECT_FALSE(orb->HasReflectance());
    EXPECT_FALSE(orb->SetReflectance());
    EXPECT_FALSE(orb->SetEmission());
    float values[4];
    unsigned long filter = 9;
    EXPECT_FALSE(orb->GetDensity(values, filter));
    EXPECT_EQ(filter, 0ul);
    EXPECT_TRUE(orb->SetRelative());

    // Loading the real plug-in again brings the instrument back.
    OrbInterface::Initialize(ORB_FOLDER);
    // Both plug-ins use the name "Petrel", so the one loaded last has to win.
    EXPECT_TRUE(orb->IsConnected());
}
