// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text groups and entries of the main window, which the session shows in its boxes and status
// fields too.

namespace WorkWindowTexts {
inline constexpr const char* Group = "MyWorkWindow";
inline constexpr unsigned long ConnectTip = 0;
// The names of the densitometer functions, in the order of DensitometerNames, from here on.
inline constexpr unsigned long FirstDensitometerName = 10;
inline constexpr unsigned long CalibrateTip = 18;
// Put the instrument on its white calibration standard.
inline constexpr unsigned long PlaceOnWhiteStandard = 19;
// Put the instrument on the paper white.
inline constexpr unsigned long PlaceOnPaper = 20;
inline constexpr unsigned long GuidedSetupTip = 21;
inline constexpr unsigned long CalibrationDone = 27;
inline constexpr unsigned long CalibrationFailed = 30;

// The names of the measurement modes 0 to 2 are its entries 4 to 6.
inline constexpr const char* ModeGroup = "TarvolinGeneralSettings";
inline constexpr unsigned long FirstModeName = 4;

inline constexpr const char* SeparatorGroup = "Separator";
} // namespace WorkWindowTexts
