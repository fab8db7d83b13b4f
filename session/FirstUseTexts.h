// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of group "FirstUse": a start-up search that the operator stopped, and the offer of the
// guided setup when the start-up search found no instrument.

namespace FirstUseTexts {
inline constexpr const char* Group = "FirstUse";
inline constexpr unsigned long SearchStopped = 0;
// %1, %2: the first and the last port searched.
inline constexpr unsigned long OfferGuidedSetup = 1;
} // namespace FirstUseTexts
