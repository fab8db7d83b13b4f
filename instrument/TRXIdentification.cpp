// SPDX-License-Identifier: GPL-3.0-or-later
// Identification of the connected instrument and what the program derives from it.

#include <cstring>
#include <string>

#include "instrument/TRXProtokoll.h"
#include "instrument/TextGroups.h"
#include "platform/Prompter.h"
#include "text/Text.h"

namespace {

// The instruments send names in the PC code page 850; the program keeps windows-1252. Characters
// without a counterpart become "?".
const unsigned char cp850ToWindows1252[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xC1, 0xC2, 0xC0, 0xA9, 0x3F, 0x3F, 0x3F, 0x3F, 0xA2, 0xA5, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xE3, 0xC3, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x3F, 0xCD, 0xCE, 0xCF, 0x3F, 0x3F, 0x3F, 0x3F, 0xA6, 0xCC, 0x3F,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, 0x3F, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x3F, 0xA0,
};

std::string TrimTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The platform's string match, taken as a prefix match: 0 when name begins with pattern.
int Match(const std::string& name, const std::string& pattern) {
    return name.compare(0, pattern.size(), pattern) == 0 ? 0 : 1;
}

} // namespace

void TRXProtokoll::StoreDeviceName(const char* name) {
    for (int i = 0; i <= NameLength; ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        deviceName[i] = static_cast<char>(c >= 0x80 ? cp850ToWindows1252[c - 0x80] : c);
        if (c == 0)
            break;
    }
    deviceName[NameLength] = '\0';
}

void TRXProtokoll::Identify() {
    int previousTimeout = SetReplyTimeout(2000);
    deviceInfo[1] = 0;
    deviceClass = InstrumentClass::Unidentified;
    deviceName[0] = '\0';
    deviceInfo[0] = 0;

    // Instruments with device information answer the empty command with ":260".
    int state = WakeState();
    (void)SendText(";"); // a send that fails shows as a missing reply
    bool answered = ReceiveReply();
    SetWakeState(state);
    SetReplyTimeout(5000);
    bool hasDeviceInfo = answered && ReplyBufferText().compare(0, 3, "260") == 0;

    if (hasDeviceInfo) {
        // A failed request leaves the instrument unidentified (class 4, no name), which the
        // steps below and the callers go by.
        (void)RequestDeviceInfo();
        std::string name = TrimTrailingBlanks(deviceName);
        if (name == "TRX 14" || (!TablePresent() && deviceClass == InstrumentClass::Lumetta) ||
            deviceClass == InstrumentClass::LumettaLike) {
            // These instruments come up in another interface mode; the reset leaves them at
            // 9600, so the rate that answered is set again afterwards. The steps are not
            // judged: a failing one has shown its report, and the next command finds out.
            if (!inInterfaceModeLink) {
                unsigned long rate = Port().BaudRate();
                if (LumettaLike())
                    (void)SetInterfaceMode(1, 4, 5, 1);
                else
                    (void)SetInterfaceMode(1, 4, 0, 5);
                if (rate == 19200 || rate == 1200 || rate == 4800 || rate == 28800 || rate == 57600)
                    (void)MeasurementControl(BitRateCode(rate), 1);
            }
        } else if (!TablePresent() && name != "TRX 140" && name != "TRX140" && name != "Viseon") {
            // Set-up steps that are not judged, as above.
            (void)MeasurementControl(1, 2);
            (void)MeasurementControl(3, 2);
            (void)MeasurementControl(9, 2);
            (void)MeasurementControl(23, 2);
        }
    } else if (!TablePresent()) {
        // Old firmware without device information: always a TRX 140.
        deviceInfo[1] = 100;
        deviceClass = InstrumentClass::Trx;
        std::strcpy(deviceName, "TRX 140 ");
    }
    if (!TablePresent())
        SetReportSwitch(true);
    if (deviceClass != InstrumentClass::Trx && deviceClass != InstrumentClass::Densitometer &&
        deviceClass != InstrumentClass::Viseon)
        SetWakeState(3);
    SetReplyTimeout(previousTimeout);
}

bool TRXProtokoll::SetReportSwitch(bool on) {
    if (SoftwareVersion() < 311 && IsaTRX()) {
        // Older TRX firmware has no command for it: the operator switches it on the instrument.
        TextSegment texts(TextGroup::LibMessages);
        AskUser(BoxKind::Info, WB_OK, "",
                texts[0] + (on ? "'ON'" : "'OFF'") + texts[1] + "\n" + texts[2],
                PromptOwner::AppWindow);
        return false;
    }
    // The switch is always reported as not done (the operator may have to set it by hand); a
    // failure has shown its report.
    (void)MeasurementControl(on ? 30 : 31, 2);
    return false;
}

std::string TRXProtokoll::DeviceName() const {
    std::size_t length = LumettaLike() ? NameLength : 10;
    // The instrument pads its name with blanks; they are never shown.
    return TrimTrailingBlanks(std::string(deviceName, strnlen(deviceName, length)));
}

int TRXProtokoll::DeviceTypeCode() const {
    switch (deviceClass) {
    case InstrumentClass::Lumetta:
        return 0x400000;
    case InstrumentClass::LumettaLike:
        return 0x800000;
    case InstrumentClass::Viseon:
        return 0x8;
    case InstrumentClass::Unidentified:
        return 0; // nothing identified yet
    default:
        break;
    }
    std::string prefix(deviceName, strnlen(deviceName, 4));
    if (deviceClass == InstrumentClass::Densitometer) {
        if (prefix == "Q48C" || prefix == "KR-4")
            return 0x1000000;
        if (prefix == "Q486" || prefix == "Q408")
            return 0x10000000;
        if (prefix == "KM-2")
            return 0x2000000;
        return 0;
    }
    std::string name = TrimTrailingBlanks(std::string(deviceName, strnlen(deviceName, 10)));
    if (SoftwareVersion() <= 100)
        return 0x10000;
    struct Known {
        const char* name;
        int code;
    };
    static const Known exact[] = {
        {"TRX 140-II", 0x1},  {"TRX 57", 0x100},   {"TRX 52", 0x1000},   {"TRX 62", 0x10},
        {"TRX 14", 0x100000}, {"TRX140", 0x10000}, {"TRX 140", 0x10000}, {"TRX 14 Pol", 0x200000}};
    for (const auto& known : exact)
        if (name == known.name)
            return known.code;
    static const Known families[] = {{"TRX 140", 0x1},
                                     {"TRX 62", 0x10},
                                     {"TRX 57", 0x100},
                                     {"TRX 52", 0x1000},
                                     {"TRX 14", 0x100000}};
    for (const auto& family : families)
        if (Match(name, family.name) == 0)
            return family.code;
    return 0;
}
