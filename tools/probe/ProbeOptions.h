// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of tarvolin-probe.

#include <string>
#include <vector>

// Request kinds of the function catalogue.
enum class ValueKind { Colour = 0, Difference = 1, Spectrum = 2, Density = 3, Index = 4 };

struct ValueGroup {
    std::string name; // as given: "color", "difference", ...
    ValueKind kind;
    int code;
};

struct ProbeOptions {
    std::string settingsFile; // empty: the program's own settings file
    std::string port;         // "COM1".."COM4" or a device path; empty with usb
    bool usb = false;
    std::vector<ValueGroup> values;
    int count = 1;
    bool help = false;
    bool version = false;
};

extern const char ProbeUsage[];

// False with a message in error when the command line is not valid.
bool ParseProbeOptions(const std::vector<std::string>& args, ProbeOptions& options,
                       std::string& error);

// The port number 0..3 of "COM1".."COM4" (any case); -1 for anything else, a device path.
int ComPortNumber(const std::string& port);
