// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number, date and time formats of the user's locale.

#include <string>

class International {
public:
    // The formats of the system locale.
    static International FromSystem();

    char GetNumDecimalSep() const { return decimalSep; }
    void SetNumDecimalSep(char c) { decimalSep = c; }
    void ChangeDateDayLeadingZero(bool on) { dayLeadingZero = on; }
    void ChangeDateMonthLeadingZero(bool on) { monthLeadingZero = on; }
    void ChangeTimeLeadingZero(bool on) { timeLeadingZero = on; }

    // The current date and time as the locale writes them, with the leading-zero choices.
    std::string GetDate() const;
    std::string GetTime() const;
    // The same for a given moment (for tests): seconds since the epoch, local time.
    std::string GetDate(long long epochSeconds) const;
    std::string GetTime(long long epochSeconds) const;

private:
    char decimalSep = '.';
    bool dayLeadingZero = false;
    bool monthLeadingZero = false;
    bool timeLeadingZero = false;
    std::string datePattern = "dd.MM.yyyy"; // toolkit pattern from the locale
    std::string timePattern = "HH:mm:ss";
};
