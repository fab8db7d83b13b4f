// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output setup dialog: which functions of the catalogue are typed after each measurement and
// in which order, the separators between values, after each function and after a measurement,
// and whether each function's name is typed first. A line below the lists shows what one
// measurement will type.

#include <memory>
#include <vector>

#include "ui/KVBitmapButtonBar.h"
#include "ui/ModalDialogSETUP.h"

class FunctionCatalogue;
class SeparatorSetting;

class Setup : public ModalDialogSETUP {
public:
    explicit Setup(Window* parent);
    ~Setup() override;

    // Function choices take effect in the list at once, also when the operator cancels; the
    // separators and the label setting are stored on OK only. True when confirmed.
    bool Run(FunctionCatalogue& functions,
             const std::vector<std::unique_ptr<SeparatorSetting>>& separatorChoices,
             SeparatorSetting& itemSeparator, SeparatorSetting& functionSeparator,
             SeparatorSetting& blockSeparator);

    // The unselected functions in catalogue order, the selected ones in output order.
    void FillFunctionLists();
    // The marked available functions, in catalogue order, after those already selected.
    void AddFunctions();
    // The others close up in their displayed order.
    void RemoveFunctions();
    // A printout function is typed alone: keeps only the last selected one when the rule is
    // broken, telling the operator when showMessages is set.
    void EnforcePrintoutExclusivity(bool showMessages);

    KVBitmapButtonBar& GetButtonBar() { return buttonBar; }
    // Read-only: what one measurement types with the current choices.
    Edit& GetPreview() { return preview; }

private:
    void UpdatePreview();

    KVBitmapButtonBar buttonBar;
    FunctionCatalogue* functions = nullptr;
    FixedText previewLabel;
    Edit preview;
};
