// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TarvolinGeneralSettings.h"

#include "color/TrxSet.h"
#include "context/ApplicationContext.h"
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/SettingsKeys.h"
#include "ui/ListSelection.h"
#include "ui/PlaceWindow.h"
#include "ui/ShowControls.h"

#include <string>

namespace {

namespace Texts {
// Positions in the text group that generalTexts is built from; a changed number puts another text
// into the dialog.
constexpr int PhotometricLabel = 0;
constexpr int Absolute = 1;
constexpr int Relative = 2;
constexpr int ModeLabel = 3;
constexpr int Reflection = 4;
constexpr int Emission = 5;
constexpr int Transmission = 6;
} // namespace Texts

constexpr int DropDownHeight = 24;
// Only the first four density standards can be chosen here.
constexpr unsigned short DensityStandardsOffered = 4;
constexpr int DensityStandardNone = 0;
// Entry positions in the white-base list of the conditions block.
constexpr int WhiteBasePaper = 0, WhiteBaseAbsolute = 1;

// The values are the entry positions in modeList and also the numbers stored in the settings, so
// the constructor must insert the entries in this order.
enum Mode { Reflection = 0, Emission = 1, Transmission = 2 };

void ShowRow(Window& label, Window& control, bool show) {
    ShowControls({&label, &control}, show);
}

// The default "0" stands for the first entry of a list: Absolute for the photometric mode,
// Reflection for the measurement mode.
long ReadIntSetting(const char* group, const char* key) {
    return TextToLong(ApplicationContext::Current().ReadSettingDefault(group, key, "0"));
}

} // namespace

// Adapts the controls that the base has already created and adds the two rows of its own. The rows
// are not yet matched to a mode here; Run does that once the stored mode is selected.
TarvolinGeneralSettings::TarvolinGeneralSettings(Window* parent, bool isLumetta,
                                                 bool isDensitometer, bool isUsb)
    : KORVATSetup(parent), generalTexts("TarvolinGeneralSettings"), photometricLabel(this),
      photometricList(this, true), modeLabel(this), modeList(this, true),
      isDensitometer(isDensitometer), isUsb(isUsb) {
    HideFrameworkOptions();

    photometricLabel.SetText(generalTexts[Texts::PhotometricLabel]);
    ShowAt(photometricLabel, 15, 260, 200, 20);
    photometricList.InsertEntry(generalTexts[Texts::Absolute]);
    photometricList.InsertEntry(generalTexts[Texts::Relative]);
    ShowAt(photometricList, 50, 282, 200, DropDownHeight);
    if (isUsb) {
        photometricList.SelectEntryPos(0);
        photometricList.Disable();
    }

    modeLabel.SetText(generalTexts[Texts::ModeLabel]);
    ShowAt(modeLabel, 15, 200, 200, 20);
    modeList.InsertEntry(generalTexts[Texts::Reflection]);
    modeList.InsertEntry(generalTexts[Texts::Emission]);
    // Transmission is the last entry, so leaving it out does not shift the positions of the other
    // two.
    if (!isUsb)
        modeList.InsertEntry(generalTexts[Texts::Transmission]);
    ShowAt(modeList, 50, 222, 200, DropDownHeight);
    modeList.Enable(isLumetta || isUsb);

    // The conditions block disables this list even in edit mode, so it has to be switched on here.
    conditions.WhiteBaseList().Enable();

    fixedText1.SetPosPixel(15, 320);
    listBox1.SetPosPixel(50, 342);
    SetSizePixel(Width, Height);

    modeList.SetSelectHdl([this] { ShowRowsForMode(); });
    PlaceWindow(parent, this, PlaceFlags::Cascade);

    ListBox& density = conditions.DensityList();
    // Must be read before the removal below, which can take the selected entry away. With position
    // 4 selected, 4 >= 4 marks the selection as trimmed; having no selection at all does not
    // count.
    const bool trimmedSelected = density.GetSelectEntryPos() != LISTBOX_ENTRY_NOTFOUND &&
                                 density.GetSelectEntryPos() >= DensityStandardsOffered;
    // Later entries move up after each removal, so removing at position 4 again and again clears
    // the tail and leaves positions 0 to 3 unchanged.
    while (density.GetEntryCount() > DensityStandardsOffered)
        density.RemoveEntry(DensityStandardsOffered);
    // A stored standard that is no longer offered shows as no selection and stays stored.
    if (trimmedSelected)
        density.SetNoSelection();

    // The order runs down the dialog: the conditions block, the mode list at y 222, the
    // photometric list at 282, listBox1 at 342, then the buttons.
    Window::SetTabOrder({&conditions.IlluminationList(), &conditions.DxxField(),
                         &conditions.ObserverList(), &density, &conditions.WhiteBaseList(),
                         &conditions.FilterList(), &modeList, &photometricList, &listBox1,
                         buttonBar.FindButton(OkKind), buttonBar.FindButton(CancelKind)});
}

TarvolinGeneralSettings::~TarvolinGeneralSettings() = default;

// The controls are hidden but not destroyed, so base code that uses them still finds them.
void TarvolinGeneralSettings::HideFrameworkOptions() {
    ShowControls({&fixedText10, &listBox10, &checkBox1, &checkBox2, &fixedText2, &fixedText3,
                  &fixedText4, &fixedText5, &meanCount, &fixedText7, &listBox7, &fixedText6, &edit1,
                  &fixedText11, &fixedText8, &listBox3, &fixedText12, &listBox4},
                 false);
}

// Works from the current selection of modeList, so that must be set first. A densitometer ignores
// the mode. The flags collected on the way are applied to the illumination and filter rows at the
// end, which also brings back rows that an earlier mode had hidden.
void TarvolinGeneralSettings::ShowRowsForMode() {
    bool hideIllumination = false;
    bool hideFilter = false;
    bool filterReadOnly = false;

    if (isDensitometer) {
        hideIllumination = true;
        filterReadOnly = true;
        ShowRow(conditions.ObserverLabel(), conditions.ObserverList(), false);
        conditions.DensityList().Disable();
        ShowRow(photometricLabel, photometricList, false);
    } else {
        switch (modeList.GetSelectEntryPos()) {
        case Reflection:
            conditions.DensityList().Enable();
            conditions.WhiteBaseList().Enable();
            ShowRow(photometricLabel, photometricList, false);
            break;
        // The one mode that shows the photometric row. The presets replace what was selected;
        // going back to Reflection enables the lists again but does not restore the earlier
        // choices.
        case Emission:
            hideIllumination = true;
            hideFilter = true;
            conditions.DensityList().SelectEntryPos(DensityStandardNone);
            conditions.DensityList().Disable();
            conditions.WhiteBaseList().SelectEntryPos(WhiteBaseAbsolute);
            conditions.WhiteBaseList().Disable();
            ShowRow(photometricLabel, photometricList, true);
            break;
        // Differs from Emission in that illumination and filter stay visible and the white base is
        // preset to paper.
        case Transmission:
            conditions.DensityList().SelectEntryPos(DensityStandardNone);
            conditions.DensityList().Disable();
            conditions.WhiteBaseList().SelectEntryPos(WhiteBasePaper);
            conditions.WhiteBaseList().Disable();
            ShowRow(photometricLabel, photometricList, false);
            break;
        // Without a selected mode the density, white-base and photometric rows stay as they were.
        default:
            break;
        }
    }
    // Has to follow the switch, because Reflection enables the density list.
    if (isUsb)
        conditions.DensityList().Disable();

    ListBox& illumination = conditions.IlluminationList();
    if (hideIllumination) {
        ShowRow(conditions.IlluminationLabel(), illumination, false);
        conditions.DxxField().Hide();
    } else {
        ShowRow(conditions.IlluminationLabel(), illumination, true);
        illumination.Enable();
        // The text must equal the entry that the conditions block inserts. The field was hidden
        // along with the row, so it is brought back when that entry is still selected.
        if (illumination.GetSelectEntry() == "Dxx") {
            conditions.DxxField().Show();
            conditions.DxxField().Enable();
        }
    }

    ShowRow(conditions.FilterLabel(), conditions.FilterList(), !hideFilter);
    // A densitometer shows its filter but does not let it be changed.
    if (!hideFilter)
        conditions.FilterList().Enable(!filterReadOnly);
}

// The stored numbers are read before the dialog opens and are used twice: to preselect the lists,
// and as the value to write back when a list ends without a selection. Cancelling writes neither
// of them.
bool TarvolinGeneralSettings::Run(bool& restart) {
    const long storedPhotometric =
        ReadIntSetting(TrxSettings::Group, TrxSettings::PhotometricalMode);
    const long storedMode = ReadIntSetting(SettingsKeys::Settings, SettingsKeys::Mode);
    SelectPosOrNone(photometricList, storedPhotometric);
    SelectPosOrNone(modeList, storedMode);
    ShowRowsForMode();

    const bool confirmed = KORVATSetup::Run(restart);
    if (confirmed) {
        // Lives to the end of this block, so its scope covers both writes.
        ConfigBurst settingsBurst;
        ApplicationContext::Current().WriteSetting(
            TrxSettings::Group, TrxSettings::PhotometricalMode,
            std::to_string(SelectedPosOr(photometricList, storedPhotometric)));
        ApplicationContext::Current().WriteSetting(
            SettingsKeys::Settings, SettingsKeys::Mode,
            std::to_string(SelectedPosOr(modeList, storedMode)));
    }
    return confirmed;
}
