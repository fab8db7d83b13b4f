// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One measurement as it left the instrument session for the GUI thread: plain data, complete
// enough to be typed, stored or typed again without asking the instrument.

#include "color/MeasurementConditions.h"
#include "color/OutputSteps.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct InstrumentIdentity {
    std::string name; // as the title shows it
    int deviceType = 0;
    int softwareVersion = 0;
    int deviceClass = 0;    // the "DeviceClass" setting
    std::string connection; // the device path of the port, or "USB"
};

// What one selected output function gave.
struct MeasuredFunction {
    std::string name;
    int kind = 0;
    int code = 0;
    std::vector<float> values; // as the instrument sent them; empty when it sent none
    OutputSteps steps;         // what this function types, its label included
    bool complete = true;      // false when its request failed
};

struct Measurement {
    // When the poll found it.
    std::chrono::system_clock::time_point receivedAt;
    InstrumentIdentity instrument;
    MeasurementConditions conditions;
    std::string conditionsText; // as the status bar showed them
    std::uint8_t number = 0;
    std::vector<MeasuredFunction> functions; // in output order
    OutputSteps steps;                       // the whole block, block separator included
};
