// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measurement conditions as a block of labelled lists inside a dialog.

#include <memory>
#include <string>

#include "color/TrxSet.h"

class Window;
class GroupBox;
class FixedText;
class ListBox;
class Edit;

class TrxSetVisual : public TrxSet {
public:
    // Without edit mode every list and the Dxx field are disabled. An empty title hides the
    // group box. The white-base list starts disabled either way; a dialog may enable it.
    TrxSetVisual(Window* parent, Config* settings, const std::string& title, int x, int y,
                 bool edit, unsigned long deviceType);
    ~TrxSetVisual() override;

    // Takes the values and shows them in the current view.
    void SetConditions(const MeasurementConditions& conditions) override;
    // From the controls; the density standard is reported as not set.
    void GetConditions(MeasurementConditions& conditions) override;
    int GetIllumination() override;
    std::int16_t GetDxxTempNr() override;
    int GetObserver() override;
    int GetDensityStd() override;
    int GetWhiteBase() override;
    int GetFilter() override;

    // The same values with every control disabled, or back to the editable view.
    void ShowReadOnlyView();
    void ShowEditView();
    bool IsEditMode() const { return editMode; }
    bool IsReadOnlyMode() const { return readOnlyMode; }

    // The rows, for dialogs that show, hide or preset them.
    GroupBox& Box() { return *box; }
    FixedText& IlluminationLabel() { return *illuminationLabel; }
    FixedText& ObserverLabel() { return *observerLabel; }
    FixedText& DensityLabel() { return *densityLabel; }
    FixedText& WhiteBaseLabel() { return *whiteBaseLabel; }
    FixedText& FilterLabel() { return *filterLabel; }
    ListBox& IlluminationList() { return *illuminationList; }
    Edit& DxxField() { return *dxxField; }
    ListBox& ObserverList() { return *observerList; }
    ListBox& DensityList() { return *densityList; }
    ListBox& WhiteBaseList() { return *whiteBaseList; }
    ListBox& FilterList() { return *filterList; }

private:
    void FillLists();
    void ShowValues();
    void EnableControls();
    void IlluminationSelected();
    void WhiteBaseSelected();
    void ShowDxxFieldForSelection();

    Window* parent;
    std::string title;
    bool editMode;
    bool readOnlyMode;

    std::unique_ptr<GroupBox> box;
    std::unique_ptr<FixedText> illuminationLabel;
    std::unique_ptr<FixedText> observerLabel;
    std::unique_ptr<FixedText> densityLabel;
    std::unique_ptr<FixedText> whiteBaseLabel;
    std::unique_ptr<FixedText> filterLabel;
    std::unique_ptr<ListBox> illuminationList;
    std::unique_ptr<Edit> dxxField;
    std::unique_ptr<ListBox> observerList;
    std::unique_ptr<ListBox> densityList;
    std::unique_ptr<ListBox> whiteBaseList;
    std::unique_ptr<ListBox> filterList;
};
