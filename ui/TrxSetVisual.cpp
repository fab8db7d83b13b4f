// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TrxSetVisual.h"

#include "color/ConditionTexts.h"
#include "color/GroupTexts.h"
#include "color/Illuminant.h"
#include "platform/Config.h"
#include "platform/ListBox.h"
#include "platform/MessageBox.h"
#include "platform/TextControls.h"
#include "text/Text.h"

namespace {

// A single entry for the whole range of Dxx codes; the number itself is typed into dxxField.
constexpr const char* DxxEntry = "Dxx";
// What an empty illumination selection counts as: a text no illuminant has.
constexpr const char* NoSelectionText = "Not found";
constexpr int PaperWhiteWarning = 5;

// Layout in pixels, relative to the block's origin.
constexpr int BoxWidth = 260, BoxHeight = 165;
constexpr int LabelX = 9, LabelWidth = 108, LabelHeight = 20;
constexpr int ListX = 119, ListWidth = 132, IlluminationListWidth = 80, ListHeight = 24;
// The field fills the space beside the narrower illumination list: that list ends at 119 + 80 =
// 199, and the field runs from 204 to 251, the right edge of the other lists.
constexpr int DxxX = 204, DxxWidth = 47;
// Rows are 25 pixels apart. Each label starts 6 pixels below the top of its list, for example 31
// against 25, to bring its text level with the entry.
constexpr int LabelY[] = {31, 56, 81, 106, 131};
constexpr int ListY[] = {25, 50, 75, 100, 125};

// The row argument is the row from the top: illumination, observer, density, white base, filter.
std::unique_ptr<FixedText> MakeLabel(Window* parent, int x, int y, int row, int text) {
    auto label = std::make_unique<FixedText>(parent, GroupText(ConditionGroups::Settings, text));
    label->SetPosSizePixel(x + LabelX, y + LabelY[row], LabelWidth, LabelHeight);
    label->Show();
    return label;
}

std::unique_ptr<ListBox> MakeList(Window* parent, int x, int y, int row, int width) {
    auto list = std::make_unique<ListBox>(parent, true);
    list->SetPosSizePixel(x + ListX, y + ListY[row], width, ListHeight);
    list->Show();
    return list;
}

// A position outside the list clears the selection, so callers can pass -1 for a value that has no
// entry. In a list of five, position 4 is selected and position 5 clears.
void SelectPos(ListBox& list, int pos) {
    if (pos >= 0 && pos < list.GetEntryCount())
        list.SelectEntryPos(static_cast<unsigned short>(pos));
    else
        list.SetNoSelection();
}

} // namespace

// The values live in the TrxSet base; the controls show them, and the getters read the controls
// back into them. The lists must be filled before ShowValues, which selects by position or by
// text.
TrxSetVisual::TrxSetVisual(Window* parent, Config* settings, const std::string& title, int x, int y,
                           bool edit, unsigned long deviceType)
    : TrxSet(settings, deviceType), parent(parent), title(title), editMode(edit),
      readOnlyMode(!edit) {
    box = std::make_unique<GroupBox>(parent, title);
    box->SetPosSizePixel(x, y, BoxWidth, BoxHeight);
    if (title.empty())
        box->Hide();
    else
        box->Show();

    // Labels top to bottom: illumination, observer, density standard, white base, filter.
    illuminationLabel = MakeLabel(parent, x, y, 0, 0);
    observerLabel = MakeLabel(parent, x, y, 1, 1);
    // The last argument is the text number, which does not follow the row order: density uses 4,
    // white base 2 and filter 3.
    densityLabel = MakeLabel(parent, x, y, 2, 4);
    whiteBaseLabel = MakeLabel(parent, x, y, 3, 2);
    filterLabel = MakeLabel(parent, x, y, 4, 3);

    illuminationList = MakeList(parent, x, y, 0, IlluminationListWidth);
    observerList = MakeList(parent, x, y, 1, ListWidth);
    densityList = MakeList(parent, x, y, 2, ListWidth);
    whiteBaseList = MakeList(parent, x, y, 3, ListWidth);
    filterList = MakeList(parent, x, y, 4, ListWidth);
    dxxField = std::make_unique<Edit>(parent);
    dxxField->SetPosSizePixel(x + DxxX, y + ListY[0], DxxWidth, ListHeight);
    // Three characters keep the number at 999 or below, so it fits the 16-bit value in
    // GetDxxTempNr.
    dxxField->SetMaxTextLen(3);

    FillLists();
    illuminationList->SetSelectHdl([this] { IlluminationSelected(); });
    whiteBaseList->SetSelectHdl([this] { WhiteBaseSelected(); });
    ShowValues();
    EnableControls();
}

TrxSetVisual::~TrxSetVisual() = default;

// For observer, density standard and white base the entry position is the code itself, so the
// insertion order must not change. The Dxx entry in the middle breaks that for illuminants, which
// are therefore found by their text.
void TrxSetVisual::FillLists() {
    for (int code = IlluminantA; code <= IlluminantD50; ++code)
        illuminationList->InsertEntry(GroupText(ConditionGroups::Illuminants, code));
    illuminationList->InsertEntry(DxxEntry);
    for (int code = IlluminantF1; code <= IlluminantF12; ++code)
        illuminationList->InsertEntry(GroupText(ConditionGroups::Illuminants, code));

    for (int code = 0; code <= 1; ++code)
        observerList->InsertEntry(GroupText(ConditionGroups::Observers, code));
    for (int code = 0; code <= 4; ++code)
        densityList->InsertEntry(GroupText(ConditionGroups::DensityStandards, code));
    for (int code = 0; code <= 1; ++code)
        whiteBaseList->InsertEntry(GroupText(ConditionGroups::WhiteBases, code));
    // Filters have a row order of their own, translated in both directions; a negative code marks
    // the end of the rows.
    for (int pos = 0; FilterAtRowPosition(pos) >= 0; ++pos)
        filterList->InsertEntry(GroupText(ConditionGroups::Filters, FilterAtRowPosition(pos)));
}

// Overwrites the selections with the held values, so a choice that no getter or handler has taken
// over is lost.
void TrxSetVisual::ShowValues() {
    // Every code in the Dxx range is shown by the same entry.
    if (illumination >= IlluminantDxxFirst && illumination <= IlluminantDxxLast)
        SelectPos(*illuminationList, illuminationList->GetEntryPos(DxxEntry));
    else {
        const std::string text = GroupText(ConditionGroups::Illuminants, illumination);
        // A code without a text gives -1 and so clears the selection.
        SelectPos(*illuminationList,
                  text.empty() ? -1 : static_cast<int>(illuminationList->GetEntryPos(text)));
    }
    SelectPos(*observerList, observer);
    SelectPos(*densityList, densityStd);
    SelectPos(*whiteBaseList, whiteBase);
    SelectPos(*filterList, RowPositionOfFilter(filter));
    dxxField->SetText(std::to_string(dxxTempNr));
    ShowDxxFieldForSelection();
}

void TrxSetVisual::EnableControls() {
    const bool enable = editMode;
    observerList->Enable(enable);
    illuminationList->Enable(enable);
    dxxField->Enable(enable);
    densityList->Enable(enable);
    filterList->Enable(enable);
    // Independent of edit mode. A dialog that has enabled this list must do so again after
    // ShowEditView.
    whiteBaseList->Disable();
}

void TrxSetVisual::ShowReadOnlyView() {
    readOnlyMode = true;
    editMode = false;
    ShowValues();
    EnableControls();
}

void TrxSetVisual::ShowEditView() {
    readOnlyMode = false;
    editMode = true;
    ShowValues();
    EnableControls();
}

void TrxSetVisual::ShowDxxFieldForSelection() {
    if (illuminationList->GetSelectEntry() == DxxEntry)
        dxxField->Show();
    else
        dxxField->Hide();
}

void TrxSetVisual::IlluminationSelected() {
    ShowDxxFieldForSelection();
}

// Compares the new position with the held white base, so that value is updated last. Changing from
// 1 to 0 warns; choosing 0 again does not. The warning only informs, and the choice stands either
// way.
void TrxSetVisual::WhiteBaseSelected() {
    const unsigned short pos = whiteBaseList->GetSelectEntryPos();
    if (pos == LISTBOX_ENTRY_NOTFOUND)
        return;
    if (pos == 0 && whiteBase != 0) {
        WarningBox warning(parent, WB_OK, GroupText(ConditionGroups::Settings, PaperWhiteWarning));
        warning.Execute();
    }
    whiteBase = pos;
}

void TrxSetVisual::SetConditions(const MeasurementConditions& conditions) {
    // The base takes the values first, because ShowValues displays what is held there.
    TrxSet::SetConditions(conditions);
    // The enabling is left as the dialog set it, except that a read-only view stays read-only.
    ShowValues();
    if (readOnlyMode)
        EnableControls();
}

// Each getter also stores what it reads, so this call brings the held values up to date with the
// controls. The density list is not read.
void TrxSetVisual::GetConditions(MeasurementConditions& conditions) {
    const int illuminationCode = GetIllumination();
    const std::int16_t dxx = GetDxxTempNr();
    const int observerCode = GetObserver();
    const int whiteBaseCode = GetWhiteBase();
    const int filterCode = GetFilter();
    conditions = MeasurementConditions(filterCode, whiteBaseCode, illuminationCode, dxx,
                                       observerCode, MeasurementConditions::NotSet);
}

// Searches the code by the selected text. Dxx yields the first code of its range, and the number
// has to be fetched separately with GetDxxTempNr.
int TrxSetVisual::GetIllumination() {
    std::string selected = illuminationList->GetSelectEntry();
    if (illuminationList->GetSelectEntryPos() == LISTBOX_ENTRY_NOTFOUND)
        selected = NoSelectionText;
    if (selected == DxxEntry)
        return illumination = IlluminantDxxFirst;
    const int code = FindGroupText(ConditionGroups::Illuminants, 0, IlluminantF12, selected,
                                   TextMatch::Exact, -1);
    // With no match, D65 is returned while the held illumination stays as it was.
    if (code < 0)
        return IlluminantD65;
    return illumination = code;
}

std::int16_t TrxSetVisual::GetDxxTempNr() {
    return dxxTempNr = static_cast<std::int16_t>(TextToLong(dxxField->GetText()));
}

// An empty selection keeps the value the block was loaded with.
int TrxSetVisual::GetObserver() {
    const unsigned short pos = observerList->GetSelectEntryPos();
    if (pos != LISTBOX_ENTRY_NOTFOUND)
        observer = pos;
    return observer;
}

// With no selection the held standard is returned. This matters when a dialog has removed the
// entry of the stored standard and cleared the selection: the stored value survives.
int TrxSetVisual::GetDensityStd() {
    const unsigned short pos = densityList->GetSelectEntryPos();
    if (pos != LISTBOX_ENTRY_NOTFOUND)
        densityStd = pos;
    return densityStd;
}

int TrxSetVisual::GetWhiteBase() {
    const unsigned short pos = whiteBaseList->GetSelectEntryPos();
    if (pos != LISTBOX_ENTRY_NOTFOUND)
        whiteBase = pos;
    return whiteBase;
}

// The position is translated to a filter code; with no selection or no filter at that row the held
// filter is kept.
int TrxSetVisual::GetFilter() {
    const unsigned short pos = filterList->GetSelectEntryPos();
    const int code = pos == LISTBOX_ENTRY_NOTFOUND ? -1 : FilterAtRowPosition(pos);
    if (code >= 0)
        filter = code;
    return filter;
}
