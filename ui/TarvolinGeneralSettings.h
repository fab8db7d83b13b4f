// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's settings dialog: measurement mode, photometric mode of emission measurements,
// measurement conditions and language. The framework options of the base stay hidden; the rows
// of the conditions block follow the instrument and the chosen mode.

#include "ui/KORVATSetup.h"

class TarvolinGeneralSettings : public KORVATSetup {
public:
    static constexpr int Width = 640, Height = 420;

    // What the connected instrument is, as the device access layer reports it.
    TarvolinGeneralSettings(Window* parent, bool isLumetta, bool isDensitometer, bool isUsb);
    ~TarvolinGeneralSettings() override;

    bool Run(bool& restart) override;

    // Shows, hides, enables and presets the condition rows for the instrument and the mode.
    void ShowRowsForMode();

    FixedText& PhotometricLabel() { return photometricLabel; }
    ListBox& PhotometricList() { return photometricList; }
    FixedText& ModeLabel() { return modeLabel; }
    ListBox& ModeList() { return modeList; }

private:
    void HideFrameworkOptions();

    TextSegment generalTexts;
    FixedText photometricLabel;
    ListBox photometricList;
    FixedText modeLabel;
    ListBox modeList;
    bool isDensitometer;
    bool isUsb;
};
