// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/KORVATSetup.h"

#include "color/ConditionTexts.h"
#include "color/Illuminant.h"
#include "context/ApplicationContext.h"
#include "context/LanguageSelector.h"
#include "instrument/TRXLib.h"
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/MessageBox.h"
#include "platform/SettingsKeys.h"
#include "ui/ListSelection.h"
#include "ui/PlaceWindow.h"

#include <string>

// Runs the modal settings dialog for language, colour system, measuring conditions, test
// illuminants, averaging, user name and white calibration. The constructor fills the lists and
// some of the controls, Run selects the current values and executes the dialog, and only a
// confirmed dialog reaches StoreOptions. Lists work by position, so each value is converted on the
// way in and back on the way out. The two test illuminants live in these static members, which
// outlast the dialog and are not written to the settings here.
TestIlluminant KORVATSetup::m1;
TestIlluminant KORVATSetup::m2;

namespace {

namespace Texts {
// These numbers index the text group "KORVATSetup", so the gaps belong to it and must not be
// closed up.
constexpr int Title = 0;
constexpr int Language = 3;
constexpr int ColorSystem = 4;
constexpr int TestIlluminants = 5;
constexpr int AveragingHeading = 6;
constexpr int AveragingBefore = 7;
constexpr int AveragingAfter = 8;
constexpr int UserName = 9;
constexpr int LanguageChanged = 10;
constexpr int EndNow = 11;
constexpr int MeasureAtInstrument = 12;
constexpr int WhiteCalibration = 15;
constexpr int WhiteNever = 16;
constexpr int WhiteBeforeEachJob = 17;
constexpr int ConditionsTitle = 18;
} // namespace Texts

constexpr int ConditionsX = 5, ConditionsY = 20;
constexpr int MeanCountDigits = 3;
constexpr int MeanCountMin = 1, MeanCountMax = 10;
// The test-illuminant lists hold A, C, D65, D50, then F1 to F11.
constexpr int LastPlainIlluminant = 3;
// Position 4, the first after the plain illuminants, must yield the code IlluminantF1, so the
// offset is IlluminantF1 - 4.
constexpr int FluorescentOffset = IlluminantF1 - (LastPlainIlluminant + 1);
constexpr int LastTestIlluminant = 34;

// List position of an illuminant code: 0 to 3 stay as they are, and IlluminantF1 becomes 4. It
// must remain the inverse of TestIlluminantCode.
long TestIlluminantPos(int code) {
    return code <= LastPlainIlluminant ? code : code - FluorescentOffset;
}
int TestIlluminantCode(long pos) {
    return static_cast<int>(pos <= LastPlainIlluminant ? pos : pos + FluorescentOffset);
}

// Returns 0 when there is no instrument library, so the dialog can be opened without one.
unsigned long InstrumentDeviceType() {
    const TRXLib* library = ApplicationContext::Current().InstrumentLibrary();
    return library ? static_cast<unsigned long>(library->DeviceTypeCode()) : 0;
}

// The default is passed as text because it takes the same conversion as a stored value.
long ReadIntSetting(const char* group, const char* key, const char* defaultValue) {
    return TextToLong(ApplicationContext::Current().ReadSettingDefault(group, key, defaultValue));
}

} // namespace

// The conditions group takes its title from texts, and meanCount is placed at the right edge of
// fixedText4, so both sources have to be initialised before them.
KORVATSetup::KORVATSetup(Window* parent)
    : ModalDialogKORVATSETUP(parent), RegisterTopWindow(this), texts("KORVATSetup"),
      buttonBar(this, 1), conditions(this, ApplicationContext::Current().ProgramSettings(),
                                     texts[Texts::ConditionsTitle], ConditionsX, ConditionsY, true,
                                     InstrumentDeviceType()),
      meanCount(this, fixedText4.GetX() + fixedText4.GetWidth(), fixedText4.GetY(),
                MeanCountDigits) {
    PlaceWindow(parent, this, PlaceFlags::Cascade);
    if (LanguageSelector* languages = ApplicationContext::Current().Languages())
        languages->FillLanguageList(listBox1);

    // The order is fixed: position plus one is the stored colour system, so CIE-Lab is 1 and
    // CIE-LCh is 2.
    listBox10.InsertEntry("CIE-Lab");
    listBox10.InsertEntry("CIE-LCh");
    SetText(texts[Texts::Title]);
    fixedText1.SetText(texts[Texts::Language]);
    fixedText10.SetText(texts[Texts::ColorSystem]);
    fixedText11.SetText(texts[Texts::TestIlluminants]);
    fixedText3.SetText(texts[Texts::AveragingHeading]);
    fixedText4.SetText(texts[Texts::AveragingBefore]);
    fixedText5.SetText(texts[Texts::AveragingAfter]);
    fixedText6.SetText(texts[Texts::UserName]);

    buttonBar.AddConfirmCancel(*this);

    // Ends by code, not by position, and gives both lists the same entries, so one pair of
    // conversions serves both.
    for (long pos = 0; TestIlluminantCode(pos) <= LastTestIlluminant; ++pos) {
        const std::string text = IlluminantDisplayText(TestIlluminantCode(pos), 65);
        listBox3.InsertEntry(text);
        listBox4.InsertEntry(text);
    }

    meanCount.SetRange(MeanCountMin, MeanCountMax);
    meanCount.SetValue(static_cast<float>(ApplicationContext::Current().ReadMeanCount()));
    meanCount.SetIntegerMode(true);
    meanCount.Show();

    checkBox1.SetText(texts[Texts::MeasureAtInstrument]);
    // Only the low byte counts, so a stored 256 leaves the box unchecked while 1 checks it.
    checkBox1.Check((ReadIntSetting(SettingsKeys::TRX, SettingsKeys::MeasAtUnit, "1") & 0xFF) != 0);
    checkBox2.Hide();
    fixedText2.Hide();

    fixedText7.SetText(texts[Texts::WhiteCalibration]);
    listBox7.Clear();
    // The stored calibration value is the position in this list: 0 for never, 1 for before each
    // job, which is also the default.
    listBox7.InsertEntry(texts[Texts::WhiteNever]);
    listBox7.InsertEntry(texts[Texts::WhiteBeforeEachJob]);
    SelectPosOrNone(listBox7, ReadIntSetting(SettingsKeys::TRX, SettingsKeys::Calibration, "1"));

    // Tab runs down the left column, then the right one, then to the buttons.
    Window::SetTabOrder({&conditions.IlluminationList(), &conditions.DxxField(),
                         &conditions.ObserverList(), &conditions.DensityList(),
                         &conditions.WhiteBaseList(), &conditions.FilterList(), &listBox10,
                         &listBox3, &listBox4, &listBox1, &checkBox1, &meanCount, &listBox7, &edit1,
                         buttonBar.FindButton(OkKind), buttonBar.FindButton(CancelKind)});
}

KORVATSetup::~KORVATSetup() = default;

// Returns true when the dialog was confirmed and its values stored. Restart becomes true only if
// the language changed and the user agreed to end the program; acting on it is left to the caller.
bool KORVATSetup::Run(bool& restart) {
    // Set first, so that a cancelled dialog also leaves a defined value.
    restart = false;
    // Remembered before the dialog runs, to tell afterwards whether another language was picked.
    const unsigned short language = listBox1.GetSelectEntryPos();
    SelectPosOrNone(listBox10, ApplicationContext::Current().ColorSystem() - 1);
    SelectPosOrNone(listBox3, TestIlluminantPos(m1.code));
    SelectPosOrNone(listBox4, TestIlluminantPos(m2.code));
    edit1.SetText(
        ApplicationContext::Current().ReadSetting(SettingsKeys::Settings, SettingsKeys::UserName));

    // Any other result leaves the settings and both static illuminants as they were.
    if (Execute() != RET_OK)
        return false;

    Application* app = Application::Get();
    if (app)
        app->Wait(true);
    const unsigned short chosen = listBox1.GetSelectEntryPos();
    // A list without a selection does not count as a change.
    const bool languageChanged = chosen != language && chosen != LISTBOX_ENTRY_NOTFOUND;
    LanguageSelector* languages = ApplicationContext::Current().Languages();
    {
        ConfigBurst settingsBurst; // on disk before the question that may end the program
        StoreOptions();
        if (languageChanged && languages)
            languages->SetLanguageByPosition(chosen);
    }
    if (app)
        app->Wait(false);

    // Asked only after the wait state has been taken back, because the question needs the user.
    if (languageChanged && languages)
        AskForRestart(restart);
    return true;
}

void KORVATSetup::StoreOptions() {
    // The current position is handed over as the fallback for a list without a selection, so the
    // conversion gives back the old code.
    m1 = {TestIlluminantCode(SelectedPosOr(listBox3, TestIlluminantPos(m1.code))), 65};
    m2 = {TestIlluminantCode(SelectedPosOr(listBox4, TestIlluminantPos(m2.code))), 65};
    conditions.Save();

    // Adds the one that Run subtracted when it selected the entry.
    const int colorSystem = static_cast<int>(
        SelectedPosOr(listBox10, ApplicationContext::Current().ColorSystem() - 1) + 1);
    // Set in the running program as well as written to the settings.
    ApplicationContext::Current().SetColorSystem(colorSystem);
    ApplicationContext::Current().WriteSetting(SettingsKeys::Settings, SettingsKeys::ColorSystem,
                                               std::to_string(colorSystem));
    ApplicationContext::Current().WriteMeanCount(static_cast<int>(meanCount.GetValue()));
    ApplicationContext::Current().WriteSetting(SettingsKeys::Settings, SettingsKeys::UserName,
                                               edit1.GetText());
    ApplicationContext::Current().WriteSetting(SettingsKeys::TRX, SettingsKeys::MeasAtUnit,
                                               checkBox1.IsChecked() ? "1" : "0");
    // Falls back to the stored value, read with the same default as in the constructor.
    const long calibration =
        SelectedPosOr(listBox7, ReadIntSetting(SettingsKeys::TRX, SettingsKeys::Calibration, "1"));
    ApplicationContext::Current().WriteSetting(SettingsKeys::TRX, SettingsKeys::Calibration,
                                               std::to_string(calibration));
}

void KORVATSetup::AskForRestart(bool& restart) {
    QueryBox question(this, WB_YES_NO_DEF_YES,
                      texts[Texts::LanguageChanged] + "\n\n" + texts[Texts::EndNow]);
    // Closing the question in any way other than Yes counts as no.
    restart = question.Execute() == RET_YES;
}
