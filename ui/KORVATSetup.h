// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The framework's settings dialog: language, measurement conditions and the framework options
// (colour system, metamerism test illuminants, averaging, white calibration, measurement at the
// instrument, user name). Run stores every option on OK, also those a derived dialog hides.

#include "platform/MessageParent.h"
#include "text/Text.h"
#include "ui/KVBitmapButtonBar.h"
#include "ui/ModalDialogKORVATSETUP.h"
#include "ui/NumEditor.h"
#include "ui/TrxSetVisual.h"

// A test illuminant: illuminant code and Dxx temperature number.
struct TestIlluminant {
    int code = 0;
    int dxxTempNr = 65;
};

class KORVATSetup : public ModalDialogKORVATSETUP, public RegisterTopWindow {
public:
    static constexpr unsigned long OkKind = StandardButton::Confirm;
    static constexpr unsigned long CancelKind = StandardButton::Cancel;

    explicit KORVATSetup(Window* parent);
    ~KORVATSetup() override;

    // Shows the stored values, runs the dialog and stores them on OK. restart becomes true when
    // the language was changed and the operator wants to end the program now.
    virtual bool Run(bool& restart);

    TrxSetVisual& Conditions() { return conditions; }
    NumEditor& MeanCount() { return meanCount; }
    KVBitmapButtonBar& ButtonBar() { return buttonBar; }

    // The metamerism test illuminants live for the run of the program; nothing else reads them.
    static TestIlluminant GetTestIlluminantM1() { return m1; }
    static TestIlluminant GetTestIlluminantM2() { return m2; }
    static void ResetTestIlluminants() { m1 = m2 = TestIlluminant(); }

protected:
    TextSegment texts;
    KVBitmapButtonBar buttonBar;
    TrxSetVisual conditions;
    NumEditor meanCount;

private:
    void StoreOptions();
    void AskForRestart(bool& restart);

    static TestIlluminant m1;
    static TestIlluminant m2;
};
