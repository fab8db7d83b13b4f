// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two kinds of device class: the configured one (setting "DeviceClass" of group "Settings"),
// which says which instrument the program connects and how, and the class that a serial
// instrument reports of itself in its device information.

// The configured device class.
enum class DeviceClass : int {
    SerialFamily = 0, // the serial instrument family: searched for or checked on the port
    Q550 = 1,         // printout densitometers on a fixed line...
    Q550Old = 2,
    Q33x = 3,
    Series7700 = 4,
    Usb = 5,             // the USB instrument
    GenericPrintout = 6, // 6 and above: any printout device, its line from the settings
};

// The class a "DeviceClass" setting stands for: 6 and above, and any value outside the table,
// is a generic printout device.
constexpr DeviceClass DeviceClassOf(long setting) {
    return setting >= 0 && setting < static_cast<long>(DeviceClass::GenericPrintout)
               ? static_cast<DeviceClass>(setting)
               : DeviceClass::GenericPrintout;
}

// The number a class is stored as (the first one of a generic printout device).
constexpr int SettingOf(DeviceClass deviceClass) {
    return static_cast<int>(deviceClass);
}

// Classes whose instrument measures and is polled; all others only send printouts.
constexpr bool IsMeasuringClass(DeviceClass deviceClass) {
    return deviceClass == DeviceClass::SerialFamily || deviceClass == DeviceClass::Usb;
}

// The class byte of a serial instrument's device information (any byte may come; these are the
// ones the program knows).
namespace InstrumentClass {
enum : int {
    Trx = 0,
    Densitometer = 1,
    Lumetta = 2,
    LumettaLike = 3, // handled like the Lumetta: longer names, interface mode 5
    Unidentified = 4,
    Viseon = 6,
};
} // namespace InstrumentClass
