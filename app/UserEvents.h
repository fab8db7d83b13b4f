// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbered user events that menus and buttons post.

namespace UserEvents {
inline constexpr unsigned long Calibration = 0;
inline constexpr unsigned long PortSetup = 1;
inline constexpr unsigned long GeneralSettings = 2;
inline constexpr unsigned long OutputSetup = 3;
inline constexpr unsigned long GuidedSetup = 4;
inline constexpr unsigned long ConnectOrDisconnect = 5;
} // namespace UserEvents
