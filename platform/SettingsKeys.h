// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Groups and keys of the program settings file, for the application shell, the instrument
// session and the dialogs alike.

namespace SettingsKeys {
inline constexpr const char* Settings = "Settings";
inline constexpr const char* Language = "language";
inline constexpr const char* ColorSystem = "ColorSystem";
inline constexpr const char* UserName = "UserName";
inline constexpr const char* Port = "Port";
inline constexpr const char* DeviceClass = "DeviceClass";
inline constexpr const char* Bitrate = "Bitrate";
inline constexpr const char* Databits = "Databits";
inline constexpr const char* Stopbits = "Stopbits";
inline constexpr const char* Parity = "Parity";
// The device path behind each port name ("COM1" ...).
inline constexpr const char* Ports = "Ports";
inline constexpr const char* Mode = "Mode";
inline constexpr const char* Label = "Label";
inline constexpr const char* AddNames = "AddNames";
// Pause between typed key events in milliseconds, for slow target applications.
inline constexpr const char* KeyDelay = "KeyDelay";
// "0" once the operator declined the guided setup offered after a start that found nothing.
inline constexpr const char* OfferGuidedSetup = "OfferGuidedSetup";

inline constexpr const char* Fonts = "Fonts";
inline constexpr const char* AppFont = "AppFont";
inline constexpr const char* AppFontHeight = "AppFontHeight";
inline constexpr const char* AppFontWeight = "AppFontWeight";

inline constexpr const char* TRX = "TRX";
inline constexpr const char* Mean = "MEAN";
inline constexpr const char* Calibration = "Calibration";
inline constexpr const char* MeasAtUnit = "MeasAtUnit";
} // namespace SettingsKeys
