// SPDX-License-Identifier: GPL-3.0-or-later
// The whole path when no plug-in is there to load: every operation answers false, and nothing
// crashes or hangs. Runs in its own executable so that no earlier test has loaded a plug-in.
#include "orbinterface/OrbInterface.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

void ExpectNothingWorks(OrbInterface* orb) {
    EXPECT_FALSE(orb->IsConnected());
    EXPECT_FALSE(orb->DoCalibrate());
    EXPECT_FALSE(orb->NewMeasureValuesAvailable());
    float values[36] = {};
    EXPECT_FALSE(orb->GetSpectrum(values));
    OrbInterfaceString conditions;
    EXPECT_FALSE(orb->GetMeasureConditions(conditions));
    EXPECT_EQ(conditions.GetCount(), 0);
    OrbInterfaceString six;
    for (int i = 0; i < 6; ++i)
        six.AddString("");
    EXPECT_FALSE(orb->SetMeasureConditions(six));
    EXPECT_FALSE(orb->HasReflectance());
    EXPECT_FALSE(orb->HasEmission());
    EXPECT_FALSE(orb->SetReflectance());
    EXPECT_FALSE(orb->SetEmission());
    EXPECT_TRUE(orb->SetAbsolute());
    EXPECT_TRUE(orb->SetRelative());
    EXPECT_FALSE(orb->GetColorVector(1, values));
    unsigned long filter = 9;
    EXPECT_FALSE(orb->GetDensity(values, filter));
    EXPECT_EQ(filter, 0ul);
    EXPECT_FALSE(orb->MeasurePaper());
    EXPECT_FALSE(orb->IsPaperDefined());
}

} // namespace

TEST(OrbWithoutPlugin, EveryOperationFails) {
    // Without Initialize the plug-in path is "/plugins/Orb.DLL", which is not there.
    ASSERT_FALSE(std::filesystem::exists("/plugins/Orb.DLL"));
    ExpectNothingWorks(OrbInterface::Instance());

    TempDir folder;
    OrbInterface::Initialize(folder.Path().c_str());
    ExpectNothingWorks(OrbInterface::Instance());

    // A file that is no loadable library is skipped just the same.
    std::filesystem::create_directory(folder.File("plugins"));
    WriteFile(folder.File("plugins/Orb.DLL"), "not a library");
    OrbInterface::Initialize(folder.Path().c_str());
    ExpectNothingWorks(OrbInterface::Instance());
    OrbInterface::Close();
}
