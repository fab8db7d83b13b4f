// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names of the text groups that the instrument side looks up, in one place.

namespace TextGroup {
inline constexpr const char* DeviceTexts = "TRXDeviceTexte";
inline constexpr const char* ProtocolMessages = "TRXProtokollMeldungen";
inline constexpr const char* InstrumentErrors = "ErrorTypeTexte";
inline constexpr const char* TableMessages = "SCANProtokollMeldungen";
inline constexpr const char* TableErrors = "SCANErrorTypeTexte";
inline constexpr const char* LibMessages = "TRXLibMeldungen";
inline constexpr const char* PortOpenReasons = "PortOpenReasons";
} // namespace TextGroup
