// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsDialogFixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "ui/TarvolinGeneralSettings.h"

#include <cstdlib>

#include <string>
#include <vector>
// After the program's headers: Qt's keyword macros would spoil them.
#include "tests/ui/DialogFit.h"

namespace {

// Stored conditions; the density standard is left to its default, DIN.
const char* Conditions = "Illumination=D50\r\nObserver=10\r\nWhiteBase=Abs\r\nFilter=Pol\r\n";

// Opens the general settings dialog for different kinds of instrument and checks which rows are
// visible, enabled and preset, and what is stored afterwards. A test calls Start to write the
// settings, then Run with an instrument, the button that closes the dialog and an action working
// on the controls, and finally reads the file back with Stored. Start has to come first, as the
// dialog takes its values from those settings. Most tests differ just in instrument and stored
// mode, because these two decide the state of the rows.
class GeneralSettings : public SettingsDialogFixture {
protected:
    // Keys of group "Settings" and of group "TRXSettings" besides the conditions.
    void Start(const std::string& settingsKeys, const std::string& conditionKeys = "") {
        // The pieces are joined as they are, so the keys passed in must end with a line break;
        // otherwise the next group header would be glued to the last value.
        SettingsDialogFixture::Start("[Settings]\r\nlanguage=0\r\n" + settingsKeys +
                                     "[TRXSettings]\r\n" + Conditions + conditionKeys);
    }

    // The flags go to the dialog's constructor in this order. The constants below set one flag at
    // most, and with none set the dialog treats the instrument as one of the remaining serial
    // ones.
    struct Instrument {
        bool lumetta = false, densitometer = false, usb = false;
    };
    static constexpr Instrument Lumetta{true, false, false};
    static constexpr Instrument Densitometer{false, true, false};
    static constexpr Instrument Usb{false, false, true};
    static constexpr Instrument OtherSerial{false, false, false};

    // Runs the dialog; the action sees it shown, as the operator would.
    bool Run(const Instrument& instrument, unsigned long button,
             std::function<void(TarvolinGeneralSettings&)> action) {
        TarvolinGeneralSettings dialog(Parent(), instrument.lumetta, instrument.densitometer,
                                       instrument.usb);
        // Queued before Run, which answers with the button given here after the action has
        // finished.
        QueueDialog<TarvolinGeneralSettings>(responder, button,
                                             [&](TarvolinGeneralSettings& shown) {
                                                 // Shown before the action because the tests ask
                                                 // whether controls are visible, and in Qt a child of
                                                 // a hidden window does not count as visible.
                                                 shown.Show();
                                                 action(shown);
                                             });
        // Run demands this output, but the tests do not look at it.
        bool restart = false;
        return dialog.Run(restart);
    }

    static std::vector<std::string> Entries(const ListBox& list) {
        std::vector<std::string> entries;
        for (unsigned short i = 0; i < list.GetEntryCount(); ++i)
            entries.push_back(list.GetEntry(i));
        return entries;
    }
};

TEST_F(GeneralSettings, ShowsTheModeRowsAndTheConditionsAndHidesTheFrameworkOptions) {
    Start("", "PhotometricalMode=1\r\n");
    Run(Lumetta, KORVATSetup::CancelKind, [](TarvolinGeneralSettings& d) {
        EXPECT_EQ(d.GetWidth(), 640);
        EXPECT_EQ(d.GetHeight(), 420);
        EXPECT_EQ(d.GetText(), "General settings");
        EXPECT_EQ(d.ModeLabel().GetText(), "Measurement mode");
        EXPECT_EQ(d.PhotometricLabel().GetText(), "Photometric mode");
        EXPECT_EQ(Entries(d.PhotometricList()), (std::vector<std::string>{"Absolute", "Relative"}));
        // Three modes for a Lumetta: position 0 is reflection, 1 emission and 2 transmission. The
        // position is also the number stored under Mode.
        EXPECT_EQ(d.ModeList().GetEntryCount(), 3);
        EXPECT_TRUE(d.ModeList().IsEnabled());
        EXPECT_EQ(d.fixedText1.GetY(), 320);
        EXPECT_EQ(d.listBox1.GetY(), 342);
        EXPECT_TRUE(d.listBox1.IsVisible());
        EXPECT_TRUE(d.Conditions().Box().IsVisible());
        EXPECT_TRUE(d.ButtonBar().FindButton(KORVATSetup::OkKind)->IsVisible());
        // The element type is spelled out because the controls have different classes and share
        // Window as their base.
        for (Window* hidden : std::vector<Window*>{
                 &d.fixedText10, &d.listBox10, &d.checkBox1, &d.checkBox2, &d.fixedText2,
                 &d.fixedText3, &d.fixedText4, &d.fixedText5, &d.MeanCount(), &d.MeanCount().Spin(),
                 &d.fixedText7, &d.listBox7, &d.fixedText6, &d.edit1, &d.fixedText11, &d.fixedText8,
                 &d.listBox3, &d.fixedText12, &d.listBox4})
            EXPECT_FALSE(hidden->IsVisible());
        // The list offers four standards. SPI can be stored but is not among them, which a later
        // test relies on.
        EXPECT_EQ(Entries(d.Conditions().DensityList()),
                  (std::vector<std::string>{"ANSI A", "ANSI T", "DIN", "DIN NB"}));
        EXPECT_TRUE(d.Conditions().WhiteBaseList().IsEnabled());
        // Reflection: the photometric row is for emission only.
        EXPECT_EQ(d.ModeList().GetSelectEntryPos(), 0);
        EXPECT_FALSE(d.PhotometricList().IsVisible());
        // The row is hidden, yet its list already carries the stored 1, so it is right as soon as
        // emission is chosen.
        EXPECT_EQ(d.PhotometricList().GetSelectEntry(), "Relative");
    });
}

TEST_F(GeneralSettings, LumettaEmissionHidesIlluminationAndFilterAndPresetsTheRest) {
    Start("");
    EXPECT_TRUE(Run(Lumetta, KORVATSetup::OkKind, [](TarvolinGeneralSettings& d) {
        TrxSetVisual& c = d.Conditions();
        // Emission presets density and white base and locks both lists, so the operator sees the
        // values in force but cannot change them.
        d.ModeList().UserSelect(1);
        EXPECT_FALSE(c.IlluminationList().IsVisible());
        EXPECT_FALSE(c.IlluminationLabel().IsVisible());
        EXPECT_FALSE(c.DxxField().IsVisible());
        EXPECT_FALSE(c.FilterList().IsVisible());
        EXPECT_FALSE(c.FilterLabel().IsVisible());
        EXPECT_EQ(c.DensityList().GetSelectEntry(), "ANSI A");
        EXPECT_FALSE(c.DensityList().IsEnabled());
        EXPECT_EQ(c.WhiteBaseList().GetSelectEntryPos(), 1);
        EXPECT_FALSE(c.WhiteBaseList().IsEnabled());
        EXPECT_TRUE(d.PhotometricList().IsVisible());
        EXPECT_TRUE(d.PhotometricList().IsEnabled());

        // Going back to reflection must undo both effects, the hiding and the locking; checking
        // visibility alone would miss a list left disabled.
        d.ModeList().UserSelect(0);
        EXPECT_TRUE(c.IlluminationList().IsVisible());
        EXPECT_TRUE(c.IlluminationList().IsEnabled());
        EXPECT_TRUE(c.FilterList().IsVisible());
        EXPECT_TRUE(c.FilterList().IsEnabled());
        EXPECT_TRUE(c.DensityList().IsEnabled());
        EXPECT_TRUE(c.WhiteBaseList().IsEnabled());
        EXPECT_FALSE(d.PhotometricList().IsVisible());

        // Emission is chosen a second time so that OK stores that mode, after a full change there
        // and back.
        d.ModeList().UserSelect(1);
        d.PhotometricList().UserSelect(1);
    }));
    EXPECT_EQ(Stored("Settings", "Mode"), "1");
    EXPECT_EQ(Stored("TRXSettings", "PhotometricalMode"), "1");
    // The preset is stored like a choice made by hand, in place of the default DIN. White base
    // position 1 is written as Abs.
    EXPECT_EQ(Stored("TRXSettings", "DensityStd"), "ANSI A");
    EXPECT_EQ(Stored("TRXSettings", "WhiteBase"), "Abs");
    EXPECT_TRUE(responder.Boxes().empty()) << "presets raise no paper-white warning";
}

TEST_F(GeneralSettings, TransmissionPresetsPaperWhiteWithoutTheWarning) {
    Start("");
    EXPECT_TRUE(Run(Lumetta, KORVATSetup::OkKind, [](TarvolinGeneralSettings& d) {
        // The settings start with Abs, so the Pap found in the file afterwards can come only from
        // the preset for transmission.
        d.ModeList().UserSelect(2);
        EXPECT_EQ(d.Conditions().WhiteBaseList().GetSelectEntryPos(), 0);
        EXPECT_FALSE(d.Conditions().WhiteBaseList().IsEnabled());
        EXPECT_FALSE(d.Conditions().DensityList().IsEnabled());
        EXPECT_TRUE(d.Conditions().IlluminationList().IsVisible());
        EXPECT_FALSE(d.PhotometricList().IsVisible());
    }));
    EXPECT_EQ(Stored("Settings", "Mode"), "2");
    EXPECT_EQ(Stored("TRXSettings", "WhiteBase"), "Pap");
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(GeneralSettings, UsbInstrumentOffersTwoModesAndNoDensityStandard) {
    Start("", "PhotometricalMode=1\r\n");
    Run(Usb, KORVATSetup::CancelKind, [](TarvolinGeneralSettings& d) {
        EXPECT_EQ(d.ModeList().GetEntryCount(), 2);
        EXPECT_TRUE(d.ModeList().IsEnabled());
        EXPECT_FALSE(d.Conditions().DensityList().IsEnabled());
        // Emission shows the photometric row here too, but locked, with the stored value on
        // display.
        d.ModeList().UserSelect(1);
        EXPECT_EQ(d.PhotometricList().GetSelectEntry(), "Relative");
        EXPECT_TRUE(d.PhotometricList().IsVisible());
        EXPECT_FALSE(d.PhotometricList().IsEnabled());
        // Returning to reflection enables the density list for a Lumetta; here it has to stay
        // disabled.
        d.ModeList().UserSelect(0);
        EXPECT_FALSE(d.Conditions().DensityList().IsEnabled());
    });
}

TEST_F(GeneralSettings, UsbInstrumentWithStoredTransmissionShowsNoModeAndKeepsIt) {
    // This instrument lists two modes, positions 0 and 1, so the stored 2 matches neither and
    // nothing is selected. OK must then leave the key alone, since writing "no selection" would
    // destroy the stored mode.
    Start("Mode=2\r\n");
    EXPECT_TRUE(Run(Usb, KORVATSetup::OkKind, [](TarvolinGeneralSettings& d) {
        EXPECT_EQ(d.ModeList().GetSelectEntryCount(), 0);
        // No mode decides the rows: the conditions block's own view stands.
        EXPECT_TRUE(d.Conditions().IlluminationList().IsVisible());
        EXPECT_TRUE(d.Conditions().FilterList().IsVisible());
        EXPECT_TRUE(d.Conditions().WhiteBaseList().IsEnabled());
        EXPECT_FALSE(d.PhotometricList().IsEnabled());
    }));
    EXPECT_EQ(Stored("Settings", "Mode"), "2") << "a mode the operator did not touch stays";
}

TEST_F(GeneralSettings, DensitometerHidesObserverAndIlluminationAndFixesTheFilter) {
    // Emission is stored on purpose: with a Lumetta it would bring up the photometric row, so its
    // absence shows that the mode has no influence here.
    Start("Mode=1\r\n");
    Run(Densitometer, KORVATSetup::CancelKind, [](TarvolinGeneralSettings& d) {
        TrxSetVisual& c = d.Conditions();
        EXPECT_FALSE(c.ObserverList().IsVisible());
        EXPECT_FALSE(c.ObserverLabel().IsVisible());
        EXPECT_FALSE(c.IlluminationList().IsVisible());
        EXPECT_TRUE(c.FilterList().IsVisible());
        EXPECT_FALSE(c.FilterList().IsEnabled());
        EXPECT_FALSE(c.DensityList().IsEnabled());
        EXPECT_FALSE(d.ModeList().IsEnabled());
        EXPECT_FALSE(d.PhotometricList().IsVisible()) << "the mode is not looked at";
    });
}

TEST_F(GeneralSettings, OtherSerialInstrumentShowsTheStoredModeDisabled) {
    Start("Mode=0\r\n");
    // The mode can be seen but not changed. The density standard stays open, unlike with the
    // densitometer and the USB instrument.
    Run(OtherSerial, KORVATSetup::CancelKind, [](TarvolinGeneralSettings& d) {
        EXPECT_FALSE(d.ModeList().IsEnabled());
        EXPECT_EQ(d.ModeList().GetSelectEntryPos(), 0);
        EXPECT_TRUE(d.Conditions().DensityList().IsEnabled());
    });
}

TEST_F(GeneralSettings, FifthDensityStandardShowsNoSelectionAndStaysStored) {
    // SPI is a fifth value that the list lacks. The empty selection must survive OK without
    // replacing the stored text.
    Start("", "DensityStd=SPI\r\n");
    EXPECT_TRUE(Run(Lumetta, KORVATSetup::OkKind, [](TarvolinGeneralSettings& d) {
        EXPECT_EQ(d.Conditions().DensityList().GetSelectEntryCount(), 0);
    }));
    EXPECT_EQ(Stored("TRXSettings", "DensityStd"), "SPI");
}

TEST_F(GeneralSettings, CancelWritesNothing) {
    Start("", "PhotometricalMode=0\r\n");
    // Read after Start, which writes the file. Comparing the complete text also catches keys that
    // were added or merely reordered.
    const std::string before = ReadFile(Ini());
    EXPECT_FALSE(Run(Lumetta, KORVATSetup::CancelKind, [](TarvolinGeneralSettings& d) {
        d.ModeList().UserSelect(1);
        d.PhotometricList().UserSelect(1);
        d.listBox1.UserSelect(1);
    }));
    EXPECT_EQ(ReadFile(Ini()), before);
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(GeneralSettings, WorksWithTheKeyboardAlone) {
    Start("");
    TarvolinGeneralSettings dialog(Parent(), true, false, false);
    // Queued directly and not through Run, because the result is not fixed beforehand: it depends
    // on what the Return key does. The lambda returns a value, so it has to use EXPECT, as the
    // fatal ASSERT macros work only in functions returning void.
    responder.QueueDialog([](ModalDialog& shown) -> short {
        auto& d = dynamic_cast<TarvolinGeneralSettings&>(shown);
        d.Show();
        d.Widget()->activateWindow();
        // Qt gives the keyboard focus to a widget of the active window, so the keys have to wait
        // for the activation.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.Widget()));
        auto focused = [] { return Window::FromWidget(QApplication::focusWidget()); };
        TrxSetVisual& c = d.Conditions();
        c.IlluminationList().GrabFocus();
        // The nine stops begin after the illumination list and end on it again, so the round is
        // closed. The photometric list is missing because the mode is reflection and its row is
        // hidden.
        const std::vector<Window*> expected = {&c.ObserverList(),
                                               &c.DensityList(),
                                               &c.WhiteBaseList(),
                                               &c.FilterList(),
                                               &d.ModeList(),
                                               &d.listBox1,
                                               d.ButtonBar().FindButton(KORVATSetup::OkKind),
                                               d.ButtonBar().FindButton(KORVATSetup::CancelKind),
                                               &c.IlluminationList()};
        for (Window* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(focused(), next);
        }
        d.ModeList().GrabFocus();
        // Down changes the mode from position 0 to 1, which must have the same effect as a choice
        // by mouse.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(d.ModeList().GetSelectEntryPos(), 1);
        EXPECT_TRUE(d.PhotometricList().IsVisible()) << "the rows follow a mode chosen by key";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Once visible, the photometric list takes its place in the Tab order directly behind the
        // mode.
        EXPECT_EQ(focused(), &d.PhotometricList());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // If Return closed the dialog it is no longer visible and the answer is OK. If the key had
        // no effect the answer is Cancel, and the check on Run below fails.
        return d.IsVisible() ? RET_CANCEL : RET_OK;
    });
    bool restart = false;
    EXPECT_TRUE(dialog.Run(restart)) << "Return confirms";
    EXPECT_EQ(Stored("Settings", "Mode"), "1");
}

// Every text shows whole and the dialog fits the screen, in each language, with the most rows
// shown (a Lumetta measuring emission: the photometric row too).
TEST_F(GeneralSettings, TextsFitTheirControlsInEveryLanguage) {
    for (int country : {1, 49}) {
        // Adds the country to each failure message of this round, including those raised inside
        // the helper functions.
        SCOPED_TRACE(country);
        Start("Mode=1\r\n");
        // The texts are replaced before Run builds the dialog, so its controls are created in the
        // language under test.
        Text::FreeResources();
        for (const char* file : {"TRVL", "KORVAT", "TRXSTR"})
            Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/" + file,
                           static_cast<unsigned short>(country));
        Run(Lumetta, KORVATSetup::CancelKind, [&](TarvolinGeneralSettings& d) {
            // Lets the pending layout events finish, so that the sizes measured below are final.
            QApplication::processEvents();
            if (const char* folder = std::getenv("TARVOLIN_SCREENSHOTS")) {
                EXPECT_TRUE(d.Widget()->grab().save(QString::fromStdString(
                    std::string(folder) + "/general-" + std::to_string(country) + ".png")));
            }
            const std::string where = "general settings " + std::to_string(country);
            dialogfit::ExpectFitsTheScreen(d.Widget(), where);
            // The lower bound makes sure that texts were really found; a search without results
            // would otherwise pass unnoticed.
            EXPECT_GE(dialogfit::ExpectTextsFit(d.Widget(), where), 10);
        });
        // Ends the round before the loop calls Start again for the next country.
        app.ExitFramework();
    }
}

} // namespace
