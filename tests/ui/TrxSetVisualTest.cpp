// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/Config.h"
#include "platform/Dialogs.h"
#include "platform/ListBox.h"
#include "platform/Responder.h"
#include "platform/TextControls.h"
#include "tests/color/ColorTexts.h"
#include "tests/support/TestSupport.h"
#include "ui/TrxSetVisual.h"

namespace {

// Checks a block of controls for measurement conditions: its layout, the values it loads, reports
// and stores, its warning box and its read-only state. Before each test body the fixture loads the
// texts, writes one settings file and shows the dialog; the test then builds a TrxSetVisual on
// that dialog and config. Tests act through UserSelect and SetText and compare the getters, a
// second TrxSet or the boxes the responder recorded. The last constructor argument, 0 or 2,
// changes the filter entries and the codes reported.
class ConditionsBlock : public testing::Test {
protected:
    void SetUp() override {
        LoadColorTexts(1);
        // Members are built before SetUp runs, so config exists before its file does; the file has
        // to be there before a test builds its block.
        WriteFile(path, "[TRXSettings]\r\nIllumination=D50\r\nObserver=10\r\nDensityStd=SPI\r\n"
                        "WhiteBase=Abs\r\nFilter=D8e\r\nDxxTempNr=75\r\n");
        dialog.Show();
    }
    void TearDown() override { Text::FreeResources(); }

    static std::vector<std::string> Entries(ListBox& list) {
        std::vector<std::string> entries;
        for (unsigned short i = 0; i < list.GetEntryCount(); ++i)
            entries.push_back(list.GetEntry(i));
        return entries;
    }

    TempDir dir;
    std::string path = dir.File("Tarvolin.ini");
    Config config{path};
    ModalDialog dialog{nullptr};
    ScriptedResponder responder;
};

TEST_F(ConditionsBlock, ShowsTheLoadedValuesInLaidOutRows) {
    TrxSetVisual block(&dialog, &config, "Measurement conditions", 5, 20, true, 2);
    EXPECT_EQ(block.Box().GetX(), 5);
    EXPECT_EQ(block.Box().GetY(), 20);
    EXPECT_EQ(block.Box().GetWidth(), 260);
    EXPECT_EQ(block.Box().GetHeight(), 165);
    EXPECT_TRUE(block.Box().IsVisible());
    EXPECT_EQ(block.DensityLabel().GetY(), 20 + 81);
    EXPECT_EQ(block.DensityLabel().GetText(), "Density std.");
    EXPECT_EQ(block.FilterList().GetX(), 5 + 119);
    EXPECT_EQ(block.FilterList().GetY(), 20 + 125);
    EXPECT_EQ(block.DxxField().GetX(), 5 + 204);

    const std::vector<std::string> illuminants = {"A",  "C",  "D65", "D50", "Dxx", "F1",
                                                  "F2", "F3", "F4",  "F5",  "F6",  "F7",
                                                  "F8", "F9", "F10", "F11", "F12"};
    EXPECT_EQ(Entries(block.IlluminationList()), illuminants);
    EXPECT_EQ(Entries(block.FilterList()), (std::vector<std::string>{"D8i", "D8e", "D8t"}));
    EXPECT_EQ(block.DensityList().GetEntryCount(), 5);

    EXPECT_EQ(block.IlluminationList().GetSelectEntry(), "D50");
    EXPECT_FALSE(block.DxxField().IsVisible());
    // The degree sign is the single byte B0, as in a one-byte code page; the same text in UTF-8
    // would not compare equal.
    EXPECT_EQ(block.ObserverList().GetSelectEntry(), "10\xB0");
    EXPECT_EQ(block.DensityList().GetSelectEntry(), "SPI");
    EXPECT_EQ(block.FilterList().GetSelectEntry(), "D8e");
    EXPECT_EQ(block.DxxField().GetText(), "75");
    EXPECT_TRUE(block.IlluminationList().IsEnabled());
    // With 2 as the last argument this list is disabled although the block is editable.
    EXPECT_FALSE(block.WhiteBaseList().IsEnabled());

    MeasurementConditions shown;
    block.GetConditions(shown);
    // D50 gives 3 in the third place, DxxTempNr gives 75 in the fourth and observer 10 gives 1 in
    // the fifth.
    EXPECT_EQ(shown, MeasurementConditions(8, 1, 3, 75, 1, -1));

    TrxSetVisual untitled(&dialog, &config, "", 300, 20, true, 0);
    EXPECT_FALSE(untitled.Box().IsVisible());
}

TEST_F(ConditionsBlock, DxxSelectionShowsTheTemperatureField) {
    TrxSetVisual block(&dialog, &config, "Conditions", 5, 20, true, 0);
    ListBox& list = block.IlluminationList();
    list.UserSelect(list.GetEntryPos("Dxx"));
    EXPECT_TRUE(block.DxxField().IsVisible());
    block.DxxField().SetText("60");
    EXPECT_EQ(block.GetIllumination(), 16);
    EXPECT_EQ(block.GetDxxTempNr(), 60);
    list.UserSelect(list.GetEntryPos("F7"));
    EXPECT_FALSE(block.DxxField().IsVisible());
    // The code is not the list position: F7 is entry 11, counted from 0, yet reports 30.
    EXPECT_EQ(block.GetIllumination(), 30);

    // What the operator chose is what Save stores.
    block.ObserverList().UserSelect(0);
    block.FilterList().UserSelect(block.FilterList().GetEntryPos("UV"));
    ASSERT_TRUE(block.Save());
    TrxSet stored(&config, 0);
    MeasurementConditions conditions;
    stored.GetConditions(conditions);
    // F7 gives 30, the hidden field still gives 60 and observer entry 0 gives 0, so leaving Dxx
    // does not drop its temperature.
    EXPECT_EQ(conditions, MeasurementConditions(5, 1, 30, 60, 0, 4));

    // Conditions from the instrument replace what is shown.
    block.SetConditions(MeasurementConditions(7, 1, 19, 65, 1, 0));
    EXPECT_EQ(list.GetSelectEntry(), "Dxx");
    EXPECT_TRUE(block.DxxField().IsVisible());
    EXPECT_EQ(block.DxxField().GetText(), "65");
    EXPECT_EQ(block.DensityList().GetSelectEntry(), "ANSI A");

    // Nothing selected: D65 is reported and the stored code stays.
    list.SetNoSelection();
    EXPECT_EQ(block.GetIllumination(), 2);
    list.UserSelect(list.GetEntryPos("A"));
    EXPECT_EQ(block.GetIllumination(), 0);
}

TEST_F(ConditionsBlock, PaperWhiteWarnsOnceWhenChosen) {
    TrxSetVisual block(&dialog, &config, "Conditions", 5, 20, true, 0);
    ListBox& whiteBase = block.WhiteBaseList();
    whiteBase.UserSelect(0);
    whiteBase.UserSelect(0);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    const BoxRecord& box = responder.Boxes()[0];
    EXPECT_EQ(box.kind, BoxKind::Warning);
    EXPECT_EQ(box.style, WB_OK);
    EXPECT_EQ(box.parent, &dialog);
    EXPECT_EQ(box.text, TextSegment("TRXSettingsStrings")[5]);
    // Without this the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(box.text.empty());
    EXPECT_EQ(block.GetWhiteBase(), 0);

    whiteBase.UserSelect(1);
    EXPECT_EQ(responder.Boxes().size(), 1u);
    // Leaving the entry and coming back warns again, so the total rises from 1 to 2.
    whiteBase.UserSelect(0);
    EXPECT_EQ(responder.Boxes().size(), 2u);
}

TEST_F(ConditionsBlock, ReadOnlyViewShowsTheSameValuesDisabled) {
    TrxSetVisual block(&dialog, &config, "Conditions", 5, 20, false, 2);
    EXPECT_TRUE(block.IsReadOnlyMode());
    EXPECT_EQ(block.IlluminationList().GetSelectEntry(), "D50");
    EXPECT_EQ(block.FilterList().GetSelectEntry(), "D8e");
    // The element type is spelled out because range-for cannot deduce one from a braced list that
    // mixes pointers to different control classes.
    for (Window* control : std::initializer_list<Window*>{
             &block.IlluminationList(), &block.DxxField(), &block.ObserverList(),
             &block.DensityList(), &block.WhiteBaseList(), &block.FilterList()})
        EXPECT_FALSE(control->IsEnabled());

    // New values are taken over in read-only mode as well: illumination 0 moves the list to A, and
    // it stays disabled.
    block.SetConditions(MeasurementConditions(9, 0, 0, 65, 0, 1));
    EXPECT_EQ(block.IlluminationList().GetSelectEntry(), "A");
    EXPECT_FALSE(block.IlluminationList().IsEnabled());

    TrxSetVisual editable(&dialog, &config, "Conditions", 5, 20, true, 2);
    editable.ShowReadOnlyView();
    EXPECT_FALSE(editable.FilterList().IsEnabled());
    editable.ShowEditView();
    EXPECT_TRUE(editable.FilterList().IsEnabled());
    EXPECT_FALSE(editable.WhiteBaseList().IsEnabled());
}

} // namespace
