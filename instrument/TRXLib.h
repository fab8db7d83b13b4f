// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial instrument library the program creates once: the commands of TRXProtokoll plus the
// parameter request that also reads the extended information of newer instruments.

#include "instrument/TRXProtokoll.h"

class TRXLib : public TRXProtokoll {
public:
    explicit TRXLib(bool debugReport = false) : TRXProtokoll(debugReport) {}

    // Density standard, white base, illuminant, observer, filter (codes of the measurement
    // conditions); fails before an instrument was identified.
    [[nodiscard]] bool RequestParameters(int& densityStandard, int& whiteBase, int& illuminant,
                                         int& observer, int& filter);
};
