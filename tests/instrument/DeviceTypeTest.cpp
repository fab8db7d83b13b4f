// SPDX-License-Identifier: GPL-3.0-or-later
// The device-type code and the shown name, from class, name and software version.

#include <cstring>
#include <utility>

#include <gtest/gtest.h>

#include "instrument/DeviceClass.h"
#include "instrument/TRXLib.h"

namespace {

// An instrument as identification would have left it.
class IdentifiedLib : public TRXLib {
public:
    IdentifiedLib(int cls, const char* name, int version) {
        deviceClass = cls;
        StoreDeviceName(name);
        deviceInfo[1] = static_cast<std::uint16_t>(version);
    }
};

struct TypeCase {
    int cls;
    const char* name;
    int version;
    int code;
};

TEST(DeviceTypeCode, FollowsClassNameAndVersion) {
    const TypeCase cases[] = {
        {2, "Lumetta", 500, 0x400000},
        {3, "Lumetta XL", 500, 0x800000},
        {6, "Viseon", 10, 0x8},
        {1, "Q48C", 0, 0x1000000},
        {1, "KR-4 plus", 0, 0x1000000},
        {1, "Q408", 0, 0x10000000},
        {1, "Q486x", 0, 0x10000000},
        {1, "KM-2", 0, 0x2000000},
        {1, "KR3", 0, 0},
        {0, "TRX 62", 100, 0x10000}, // every TRX up to version 100
        {0, "TRX 140-II", 101, 0x1},
        {0, "TRX 57    ", 300, 0x100},
        {0, "TRX 52", 300, 0x1000},
        {0, "TRX 62", 300, 0x10},
        {0, "TRX 14", 300, 0x100000},
        {0, "TRX140", 300, 0x10000},
        {0, "TRX 140", 300, 0x10000},
        {0, "TRX 14 Pol", 300, 0x200000},
        // Names not known exactly are taken by the family they begin with.
        {0, "TRX 140-IIIx", 300, 0x1}, // its first ten are the exact name
        {0, "TRX 140 SE", 300, 0x1},   // also begins with "TRX 14": the order decides
        {0, "TRX 62 Plus", 300, 0x10},
        {0, "TRX 57X", 300, 0x100},
        {0, "TRX 14 Z", 300, 0x100000},
        {0, "TRX 9", 300, 0},
        {4, "", 0, 0}, // nothing identified
    };
    for (const TypeCase& c : cases)
        EXPECT_EQ(IdentifiedLib(c.cls, c.name, c.version).DeviceTypeCode(), c.code)
            << c.cls << " '" << c.name << "' " << c.version;
}

TEST(DeviceTypeCode, NothingBeforeIdentification) {
    TRXLib lib;
    EXPECT_EQ(lib.DeviceTypeCode(), 0);
    EXPECT_EQ(lib.SoftwareVersion(), 0);
    EXPECT_EQ(lib.DeviceName(), "");
}

TEST(DeviceName, LumettaClassesShowAllEighteenCharacters) {
    const char* name = "ABCDEFGHIJKLMNOPQR";
    EXPECT_EQ(IdentifiedLib(2, name, 1).DeviceName(), name);
    EXPECT_EQ(IdentifiedLib(3, name, 1).DeviceName(), name);
    EXPECT_EQ(IdentifiedLib(0, name, 1).DeviceName(), "ABCDEFGHIJ");
    EXPECT_EQ(IdentifiedLib(1, "KR", 1).DeviceName(), "KR");
    // The padding goes, blanks inside the name stay.
    EXPECT_EQ(IdentifiedLib(0, "TRX 62        ", 1).DeviceName(), "TRX 62");
    EXPECT_EQ(IdentifiedLib(2, "Lumetta  Scan     ", 1).DeviceName(), "Lumetta  Scan");
    // Names arrive in the instruments' PC code page.
    EXPECT_EQ(IdentifiedLib(2, "M\x81ller \x9E", 1).DeviceName(), "M\xFCller \xD7");
}

} // namespace

namespace {

// The setting names six classes; every other number is a generic printout device.
TEST(DeviceClassSetting, SixAndAboveAndAnyUnknownNumberAreAGenericPrintoutDevice) {
    const std::pair<long, DeviceClass> cases[] = {
        {0, DeviceClass::SerialFamily},     {2, DeviceClass::Q550Old},
        {4, DeviceClass::Series7700},       {5, DeviceClass::Usb},
        {6, DeviceClass::GenericPrintout},  {9, DeviceClass::GenericPrintout},
        {-1, DeviceClass::GenericPrintout}, {65535, DeviceClass::GenericPrintout},
    };
    for (const auto& [setting, expected] : cases)
        EXPECT_EQ(DeviceClassOf(setting), expected) << setting;
    EXPECT_TRUE(IsMeasuringClass(DeviceClass::SerialFamily));
    EXPECT_TRUE(IsMeasuringClass(DeviceClass::Usb));
    EXPECT_FALSE(IsMeasuringClass(DeviceClass::Q33x));
    EXPECT_FALSE(IsMeasuringClass(DeviceClassOf(7)));
}

} // namespace
