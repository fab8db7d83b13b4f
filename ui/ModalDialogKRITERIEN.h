// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls of the search-criteria dialog resource: a date range, a designation pattern, an
// additional-description pattern and a search button. The program itself never opens it; a
// program that uses it connects the button and reads the fields itself.

#include "platform/Buttons.h"
#include "platform/Dialogs.h"
#include "platform/TextControls.h"

class ModalDialogKRITERIEN : public ModalDialog {
public:
    static constexpr unsigned short ResId = 12502;

    // The resource is laid out in application-font units, so the dialog scales with its font;
    // on a screen too small for it in the program's font it takes a smaller one.
    // There is no resource context to release here; the flag is kept for callers.
    explicit ModalDialogKRITERIEN(Window* parent, unsigned short resId = ResId,
                                  bool freeResource = true);
    ~ModalDialogKRITERIEN() override;

    // Named after the resource's ids, in the resource's order.
    FixedText fixedText1;   // heading of the date range
    FixedText fixedText2;   // before the end date
    FixedText fixedText3;   // before the start date
    FixedText fixedText8;   // designation heading
    FixedText fixedText9;   // additional-description heading
    DateField dateField1;   // start of the date range
    DateField dateField2;   // end of the date range
    PushButton pushButton3; // search
    Edit edit64;            // designation pattern
    Edit edit2;             // additional-description pattern
};
