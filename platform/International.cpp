// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/International.h"

#include "platform/QtText.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace {

// Widens every single-letter field of a toolkit pattern ("d", "M", "H", "h") to two letters.
std::string WithLeadingZeros(const std::string& pattern, const std::string& letters) {
    // The pattern is copied run by run of equal characters, and only a run of length one is
    // doubled: with the letters "dM", "d.M.yyyy" becomes "dd.MM.yyyy", while "dd" and "MMM" stay
    // as they are.
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        size_t j = i;
        while (j < pattern.size() && pattern[j] == pattern[i])
            ++j;
        std::string run = pattern.substr(i, j - i);
        if (run.size() == 1 && letters.find(run[0]) != std::string::npos)
            run += run;
        out += run;
        i = j;
    }
    return out;
}

std::string Format(const std::string& pattern, long long epochSeconds, bool date) {
    // Seconds since the epoch become local time here, so the date and the hour follow the system's
    // time zone.
    QDateTime moment = QDateTime::fromSecsSinceEpoch(epochSeconds);
    QString text = date
                       ? QLocale::system().toString(moment.date(), QString::fromStdString(pattern))
                       : QLocale::system().toString(moment.time(), QString::fromStdString(pattern));
    return FromQString(text);
}

} // namespace

International International::FromSystem() {
    International intl;
    QLocale locale = QLocale::system();
    std::string sep = FromQString(locale.decimalPoint());
    // The separator is kept in a single char, so one that converts to more than one byte, or to
    // none, is replaced by a point.
    intl.decimalSep = sep.size() == 1 ? sep[0] : '.';
    // The C locale gets fixed patterns with the year first and seconds included, so the
    // adjustments below are skipped.
    if (locale.language() == QLocale::C) {
        intl.datePattern = "yyyy-MM-dd";
        intl.timePattern = "HH:mm:ss";
        return intl;
    }
    // A two-digit year is widened below: "dd.MM.yy" becomes "dd.MM.yyyy". A pattern that has
    // "yyyy" already must be left alone, since "yy" is found inside it too.
    std::string date = locale.dateFormat(QLocale::ShortFormat).toStdString();
    // A short year is ambiguous in a measurement record.
    if (date.find("yyyy") == std::string::npos && date.find("yy") != std::string::npos)
        date.replace(date.find("yy"), 2, "yyyy");
    intl.datePattern = date;
    std::string time = locale.timeFormat(QLocale::ShortFormat).toStdString();
    // Short time formats often lack seconds. They go right after the minutes, so "h:mm AP" becomes
    // "h:mm:ss AP"; a pattern without "mm" stays without seconds.
    if (time.find('s') == std::string::npos) {
        size_t minutes = time.find("mm");
        if (minutes != std::string::npos)
            time.insert(minutes + 2, ":ss");
    }
    intl.timePattern = time;
    return intl;
}

std::string International::GetDate(long long epochSeconds) const {
    std::string letters = std::string(dayLeadingZero ? "d" : "") + (monthLeadingZero ? "M" : "");
    return Format(WithLeadingZeros(datePattern, letters), epochSeconds, true);
}

std::string International::GetTime(long long epochSeconds) const {
    // Both hour letters are given because the locale's pattern may use either the 24-hour "H" or
    // the 12-hour "h".
    return Format(WithLeadingZeros(timePattern, timeLeadingZero ? "Hh" : ""), epochSeconds, false);
}

std::string International::GetDate() const {
    return GetDate(QDateTime::currentSecsSinceEpoch());
}

std::string International::GetTime() const {
    return GetTime(QDateTime::currentSecsSinceEpoch());
}
