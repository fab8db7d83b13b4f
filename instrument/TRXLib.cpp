// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/TRXLib.h"

bool TRXLib::RequestParameters(int& densityStandard, int& whiteBase, int& illuminant, int& observer,
                               int& filter) {
    if (SoftwareVersion() == 0)
        return false;
    int standard, base, light, obs, filt;
    if (!TRXProtokoll::RequestParameters(standard, base, light, obs, filt))
        return false;
    // A TRX 140 from version 199 on tells through the extended information whether it measures
    // with the F variant of an illuminant and with density standard 8.
    if (DeviceTypeCode() == 0x10000 && SoftwareVersion() >= 199) {
        std::uint8_t info[6]; // A, F0, F1, F2, F3, C
        if (!RequestExtendedInfo(info))
            return false;
        if (light >= 0 && light <= 3 && info[1 + light] != 0)
            light += 4;
        if (standard == 0 && info[0] != 0)
            standard = 8;
    }
    densityStandard = standard;
    whiteBase = base;
    illuminant = light;
    observer = obs;
    filter = filt;
    return true;
}
