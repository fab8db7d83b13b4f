// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of group "SessionMessages": what the session says in the status bar and its boxes.

#include <initializer_list>
#include <string>

namespace SessionTexts {
inline constexpr const char* Group = "SessionMessages";
// %1: the names of the functions whose requests failed twice.
inline constexpr unsigned long FunctionsLeftEmpty = 0;
// %1: the port's name (COM1).
inline constexpr unsigned long StoppedAnswering = 1;
// %1: the port's name, %2: its device path.
inline constexpr unsigned long LookingOnPort = 2;
// %1, %2: the first and the last port searched.
inline constexpr unsigned long NoInstrumentFound = 3;
inline constexpr unsigned long NotConnected = 4;
inline constexpr unsigned long CalibrationCancelled = 5;
} // namespace SessionTexts

// The text with %1, %2, ... replaced by the arguments in turn.
inline std::string FillIn(std::string text, std::initializer_list<std::string> arguments) {
    int n = 1;
    for (const std::string& argument : arguments) {
        // Appended, not "%" + text: GCC 12 at -O3 warns wrongly about that one.
        std::string mark = "%";
        mark += std::to_string(n++);
        if (const auto at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), argument);
    }
    return text;
}

// The name the operator knows a port by: COM1 for port 0.
inline std::string PortName(int port) {
    std::string name = "COM";
    name += std::to_string(port + 1);
    return name;
}
